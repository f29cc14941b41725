// The world: every object of the running scene and the templates, the frame with its phases, deferred
// calls, routines, time, screen, input, per-world static storage and the outside services.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Math.h"
#include "engine/Reflection.h"
#include "engine/Result.h"

namespace engine {

class Scheduler;
struct PointerIndex;

// Input reported for one frame by the front end or the runner.
struct FrameInput {
  bool backDown = false;  // Escape, the Android back key or the gamepad's B pressed this frame
  bool backUp = false;    // released this frame
  // The secondary action (the gamepad's Y, the Insert key) pressed this frame, and the object of the
  // button that had the shown focus then (absent when no focus was shown).
  bool secondaryDown = false;
  Ref<GameObject> secondaryTarget;
  // Shoulder presses this frame, -1 for the left one (Page Up), +1 for the right one (Page Down),
  // summed; reported only while a component claims the shoulders, which otherwise page a list.
  int shoulderSteps = 0;
  // Text typed this frame (UTF-8, whole characters, at most kMaxTypedBytes) and Backspace presses;
  // reported only while a component claims typed text.
  std::string typed;
  int erased = 0;
  static constexpr std::size_t kMaxTypedBytes = 256;
};

// Input that only some components take; while none claims it, the front end uses it as before.
enum class InputClaim { Shoulders, Text, Pads };

class World {
 public:
  explicit World(const TypeRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (or the one created last); components use it through
  // Time, Screen and the statics.
  static World& current();
  static World* currentOrNull();

  const TypeRegistry& registry() const { return *registry_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  // Deferred calls and routines.
  Scheduler& scheduler() { return *scheduler_; }

  // ---- objects ----
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A template root: lives outside the scene and gets no lifecycle calls.
  GameObject* CreateTemplate(std::string name);
  const std::vector<GameObject*>& roots() const { return roots_; }
  const std::vector<GameObject*>& templates() const { return templates_; }
  GameObject* FindTemplate(std::string_view name) const;
  // Copies a tree with its components' current field values; references inside the tree point at
  // the copies, references outside stay. The copy's components are created inside the call.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                          std::optional<Vector3> position = std::nullopt);
  // Removal at the end of the frame (or after `seconds`); a second call changes nothing.
  void Destroy(GameObject* object, float seconds = 0);
  void Destroy(Component* component, float seconds = 0);
  // Removal now, with OnDisable and OnDestroy.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Shows or hides many objects as SetActive on each would, except that every flag changes first, the
  // routines of all that is hidden end in one walk and then the lifecycle calls run in list order:
  // hiding thousands of list entries costs one pass, not one pass each.
  void SetActiveMany(const std::vector<GameObject*>& objects, bool active);
  // Only root objects can be kept; for others it has no effect.
  void DontDestroyOnLoad(GameObject* object);
  // The first shown object with that tag, in hierarchy order.
  GameObject* FindWithTag(std::string_view tag) const;
  // Objects by path: "/Canvas/pantallaMenu", "name[2]" for the third sibling of that name.
  GameObject* FindPath(std::string_view path) const;
  // Every live component of type T in hierarchy order (scene objects only).
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // The same search, kept until the tree, an active state or an enabled state changes.
  template <class T>
  const std::vector<T*>& CachedComponents();
  void ForEachObject(const std::function<void(GameObject&)>& f) const;
  // Slash-separated names from the root, with [n] where siblings share a name; kept until the tree
  // changes, so that writing every object's path costs one visit of each sibling list.
  const std::string& PathOf(const GameObject& object) const;

  // ---- scenes ----
  using SceneLoader = std::function<Result<>(World&, const std::string& name)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Loads a scene by name at the end of this frame; kept roots survive.
  void LoadScene(std::string name);
  // Begins/ends building a scene: lifecycle calls wait until the end, then every component of
  // shown objects is created (Awake, OnEnable) before any start.
  void BeginSceneBuild();
  void EndSceneBuild();
  const std::string& sceneName() const { return sceneName_; }
  void SetSceneName(std::string name) { sceneName_ = std::move(name); }

  // ---- frames ----
  void Tick(float deltaTime);
  // The app is quitting: the deferred calls of stores (operations described with runsBeforeQuit)
  // run now; no other deferred call runs any more.
  void RunBeforeQuit();
  // Starts, now, the components that are shown and waiting for their Start, and those their Starts
  // show: input that arrives between frames (a press in the frame that shows a screen) reaches
  // started components. Inside a frame it does nothing; the frame's start phase has them.
  // NOTE: these Starts see the last frame's time and frame count, so what they schedule is due
  // from then.
  void RunPendingStarts();
  FrameInput& input() { return input_; }
  // A component takes the shoulders or typed text while it is live, enabled and shown; the latest
  // claim wins. Releasing drops only the releasing component's own claim.
  void ClaimInput(InputClaim what, const Component& by);
  void ReleaseInput(InputClaim what, const Component& by);
  bool IsInputClaimed(InputClaim what) const;
  // Asks the front end to move the gamepad focus to the button on `object` once it can be pressed;
  // a later request replaces an earlier one. The front end clears it when done.
  void RequestFocus(const GameObject& object) { focusRequest_ = &object; }
  const Ref<GameObject>& focusRequest() const { return focusRequest_; }
  void ClearFocusRequest() { focusRequest_.Reset(); }
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  long long frame() const { return frame_; }
  // Counts changes of the tree, of active and enabled states and of layout; equal counts mean
  // nothing of that kind changed in between.
  unsigned long long changeStamp() const { return changeStamp_; }
  void NoteChange() {
    ++changeStamp_;
    ++shownStamp_;
  }
  // The part of changeStamp() that is not layout: changes of the tree and of active and enabled
  // states. Equal counts mean the same objects and components are shown, wherever they lie.
  unsigned long long shownStamp() const { return shownStamp_; }
  // The shown objects that take pointer input, clip or carry a button, kept by engine/ui/Pointer.cpp.
  const PointerIndex& pointerIndex();
  // The part of changeStamp() its makers marked as inner: a flag flipped deep inside an object that
  // moves nothing and that nothing outside that object switches (an entry's own loading indicator).
  // A pass that watches only where objects lie and what it switches itself leaves these out.
  unsigned long long innerChanges() const { return innerChanges_; }
  void NoteInnerChanges(unsigned long long count) { innerChanges_ += count; }
  // App time at which the next frame has work (a deferred call, a routine, a timed removal, a
  // pending start); `time()` when the next frame has. Empty when nothing is waiting for time.
  // Components that update every frame count as work every frame.
  std::optional<double> NextDue() const;

  // Drawable size in pixels; the reference canvas is scaled into it, keeping its proportions.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // The reference size of the layout shown now.
  Vector2 referenceResolution() const { return reference_; }
  // The portrait (or only) reference size.
  void SetReferenceResolution(Vector2 r);
  // A second reference size for screens wider than tall, which then show the landscape layout: every
  // object's Placement is swapped in, and swapped out again when the screen is no longer wider than
  // tall. Absent (the default): one layout for every screen. The portrait canvas keeps the reference's
  // shape (bars beside or above it); the landscape canvas is the whole screen, at the scale that fits
  // the landscape reference, so a 16:10 screen gives its layout more room instead of bars.
  void SetLandscapeReference(std::optional<Vector2> r);
  std::optional<Vector2> landscapeReference() const { return landscapeReference_; }
  bool landscape() const { return landscape_; }
  // Counts the flips between the layouts; a list that sizes its content from its cells sizes it again
  // when this changes.
  unsigned placementStamp() const { return placementStamp_; }
  // Swaps in the landscape placement of a subtree added while the landscape layout is shown (its
  // values were given for portrait); in portrait it does nothing.
  void ShowPlacementOf(GameObject& root);
  float canvasScale() const { return canvasScale_; }
  Rect canvasRect() const { return canvasRect_; }

  // ---- layout ----
  // A layout group's children are to be arranged again.
  void MarkArrangeDirty(GameObject& object);
  // Brings every computed rectangle up to date; costs nothing when nothing changed.
  void UpdateLayout();
  bool layoutDirty() const { return layoutDirty_; }

  // ---- per-world static storage and services ----
  template <class S>
  S& Statics() {
    auto& slot = statics_[typeid(S)];
    if (!slot) slot = std::shared_ptr<void>(new S(), [](void* p) { delete static_cast<S*>(p); });
    return *static_cast<S*>(slot.get());
  }
  template <class S>
  void Provide(S* service) {
    services_[typeid(S)] = service;
  }
  template <class S>
  S* Service() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Deferred calls and routines still waiting.
  std::size_t scheduledCount() const;
  std::size_t routineCount() const;
  // Runs a lifecycle or operation call, logging what it throws.
  template <class F>
  void Guard(const Component* component, const char* what, F&& f);

 private:
  // Objects and components report their changes through the hooks below; a RectTransform marks and
  // reads the layout state of its object.
  friend class GameObject;
  friend class Component;
  friend class RectTransform;

  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnComponentAdded(Component& component);
  void OnHierarchyChanged() {
    orderDirty_ = true;
    ++changeStamp_;
    ++shownStamp_;
  }
  void Detach(GameObject& object);
  void AttachRoot(GameObject& object, bool isTemplate);
  void MarkLayoutDirty(GameObject& object);
  // True when the object's computed rectangle is current without a layout pass.
  bool RectIsCurrent(const GameObject& object) const;

  struct TimedDestroy {
    RefBase target;
    double due;
  };

  void CreateComponents(GameObject& root);
  void Create(Component& c);
  void CallEnable(Component& c);
  void CallDisable(Component& c);
  void RunStarts();
  void RunUpdates();
  // Queues a created component for its Start, once, when it is active and enabled.
  void QueueStart(Component& c);
  // Routines not yet ended of the components of `objects`.
  int LiveRoutinesIn(const std::vector<GameObject*>& objects) const;
  void RunDestruction();
  void RebuildOrder();
  void LoadPendingScene();
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void PropagateActive(GameObject& root);
  void PropagateActive(const std::vector<GameObject*>& roots);
  void LayoutNode(GameObject& node, Rect parentRect, bool force);
  // Moves a laid-out subtree by `by` pixels; parts of it that changed are laid out instead.
  void ShiftNode(GameObject& node, Rect parentRect, Vector2 by);
  void SwapPlacements(GameObject& root);

  const TypeRegistry* registry_;
  World* previous_;
  MainThreadQueue mainThread_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  bool building_ = false;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  SceneLoader sceneLoader_;

  double time_ = 0;
  float deltaTime_ = 0;
  long long frame_ = 0;
  FrameInput input_;
  Ref<Component> claims_[3];
  Ref<GameObject> focusRequest_;
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  Vector2 reference_{540, 960};
  Vector2 portraitReference_{540, 960};
  std::optional<Vector2> landscapeReference_;
  bool landscape_ = false;
  unsigned placementStamp_ = 0;
  float canvasScale_ = 1;
  Rect canvasRect_{0, 0, 540, 960};
  bool layoutDirty_ = true;
  bool inFrame_ = false;  // a Tick or a RunPendingStarts is running

  // Created components waiting for their Start, each once; others join when they are enabled.
  std::vector<RefBase> pendingStart_;
  // Components whose type overrides Update, in hierarchy order.
  std::vector<RefBase> updateOrder_;
  bool orderDirty_ = true;
  unsigned long long changeStamp_ = 1;
  unsigned long long shownStamp_ = 1;
  std::shared_ptr<PointerIndex> pointerIndex_;
  unsigned long long innerChanges_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<RefBase> pendingDestroy_;
  std::vector<TimedDestroy> timedDestroy_;

  struct CachedSearch {
    unsigned long long stamp = 0;
    std::shared_ptr<void> found;  // a std::vector<T*>
  };
  std::map<std::type_index, CachedSearch> searches_;
  mutable std::unordered_map<const GameObject*, std::string> paths_;
  mutable unsigned long long pathsStamp_ = 0;
  std::map<std::type_index, std::shared_ptr<void>> statics_;
  std::map<std::type_index, void*> services_;
};

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : roots_) {
    auto found = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

template <class T>
const std::vector<T*>& World::CachedComponents() {
  CachedSearch& search = searches_[typeid(T)];
  if (!search.found || search.stamp != shownStamp_) {
    search.found = std::make_shared<std::vector<T*>>(FindComponents<T>());
    search.stamp = shownStamp_;
  }
  return *static_cast<std::vector<T*>*>(search.found.get());
}

void LogCallFailure(const Component* component, const char* what, const char* error);

template <class F>
void World::Guard(const Component* component, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogCallFailure(component, what, e.what());
  }
}

// App time and frame for components.
struct Time {
  static float deltaTime() { return World::current().deltaTime(); }
  static double time() { return World::current().time(); }
  static long long frameCount() { return World::current().frame(); }
};

struct Screen {
  static int width() { return World::current().screenWidth(); }
  static int height() { return World::current().screenHeight(); }
};

}  // namespace engine
