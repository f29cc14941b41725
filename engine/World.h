// The world: every object of the running scene and the templates, the frame with its phases, deferred
// calls, routines, time, screen, input, per-world static storage and the outside services.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Math.h"
#include "engine/Reflection.h"
#include "engine/Result.h"

namespace engine {

// Input reported for one frame by the front end or the runner.
struct FrameInput {
  bool backDown = false;  // Escape, the Android back key or the gamepad's B pressed this frame
  bool backUp = false;    // released this frame
};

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
  // Only root objects can be kept; for others it has no effect.
  void DontDestroyOnLoad(GameObject* object);
  // The first shown object with that tag, in hierarchy order.
  GameObject* FindWithTag(std::string_view tag) const;
  // Objects by path: "/Canvas/pantallaMenu", "name[2]" for the third sibling of that name.
  GameObject* FindPath(std::string_view path) const;
  // Every live component of type T in hierarchy order (scene objects only).
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  void ForEachObject(const std::function<void(GameObject&)>& f) const;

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
  FrameInput& input() { return input_; }
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  long long frame() const { return frame_; }

  // Drawable size in pixels; the reference canvas is scaled into it, keeping its proportions.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r);
  float canvasScale() const { return canvasScale_; }
  Rect canvasRect() const { return canvasRect_; }

  // ---- layout ----
  void MarkLayoutDirty(GameObject& object);
  void MarkArrangeDirty(GameObject& object);
  // True when the object's computed rectangle is current without a layout pass.
  bool RectIsCurrent(const GameObject& object) const;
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

  // ---- internals used by Component, GameObject and the loader ----
  void Schedule(Component& component, const OperationDesc& op, float seconds);
  void CancelScheduled(Component& component);
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(Component& owner);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnComponentAdded(Component& component);
  void OnHierarchyChanged() { orderDirty_ = true; }
  void Detach(GameObject& object);
  void AttachRoot(GameObject& object, bool isTemplate);
  std::size_t scheduledCount() const { return deferred_.size(); }
  std::size_t routineCount() const;
  // Runs a lifecycle or operation call, logging what it throws.
  template <class F>
  void Guard(const Component* component, const char* what, F&& f);

 private:
  struct Deferred {
    RefBase target;
    const OperationDesc* op;
    double due;
    unsigned long long seq;
    bool operator>(const Deferred& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct RunningRoutine {
    RefBase owner;
    Routine::Handle handle;  // the outermost routine
    bool stopped = false;
    bool running = false;
  };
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
  void RunDeferred();
  void ResumeRoutines(bool endOfFrame);
  bool ResumeOne(RunningRoutine& r);
  // Marks a routine ended (once) and counts it off its owner's live routines.
  void EndRoutine(RunningRoutine& r);
  // Routines not yet ended of the components of `objects`.
  int LiveRoutinesIn(const std::vector<GameObject*>& objects) const;
  // Ends, in one walk, every routine whose owner's object `ends` names (a subtree being destroyed
  // or deactivated), so that a subtree of many routine owners costs one walk, not one per owner.
  void StopRoutinesWhere(bool (*ends)(const GameObject& object));
  void RunDestruction();
  void RebuildOrder();
  void LoadPendingScene();
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void PropagateActive(GameObject& root);
  void LayoutNode(GameObject& node, Rect parentRect, bool force);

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
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  Vector2 reference_{540, 960};
  float canvasScale_ = 1;
  Rect canvasRect_{0, 0, 540, 960};
  bool layoutDirty_ = true;

  std::vector<RefBase> pendingStart_;
  std::vector<RefBase> updateOrder_;
  bool orderDirty_ = true;
  std::priority_queue<Deferred, std::vector<Deferred>, std::greater<>> deferred_;
  unsigned long long deferredSeq_ = 0;
  std::deque<RunningRoutine> routines_;
  std::vector<RefBase> pendingDestroy_;
  std::vector<TimedDestroy> timedDestroy_;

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
