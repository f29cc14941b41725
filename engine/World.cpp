// The world's objects, lifecycle and frame phases.
#include "engine/World.h"

#include <algorithm>

#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

// One slot per thread. The World constructor fills it, and Tick, RunPendingStarts and
// RunBeforeQuit swap their own world in and put the outer one back, so code called from a frame
// reaches the world that runs it.
thread_local World* g_current = nullptr;

// Splits "name[2]" into the name and the index among siblings of that name.
std::pair<std::string_view, int> ParseSegment(std::string_view segment) {
  // "Row[2]" gives "Row" and 2. A segment without a usable index is taken whole as a name with
  // index 0: "[2]" has no name before the bracket, "Row[]" has no digits and "Row[x]" has a wrong
  // one.
  if (segment.size() >= 3 && segment.back() == ']') {
    auto open = segment.rfind('[');
    if (open != std::string_view::npos && open > 0) {
      int index = 0;
      bool digits = open + 1 < segment.size() - 1;
      for (std::size_t i = open + 1; i + 1 < segment.size(); ++i) {
        char ch = segment[i];
        // The bound is tested before the next digit is added, so index never exceeds 100000 * 10 +
        // 9 = 1000009 and cannot overflow an int.
        if (ch < '0' || ch > '9' || index > 100000) {
          digits = false;
          break;
        }
        index = index * 10 + (ch - '0');
      }
      if (digits) return {segment.substr(0, open), index};
    }
  }
  return {segment, 0};
}

GameObject* NthNamed(const std::vector<GameObject*>& list, std::string_view name, int index) {
  for (GameObject* o : list) {
    // The index counts down only on a name match, because && skips the decrement otherwise. For
    // index 1 in A, B, A the first A lowers it to 0 and the last A is returned.
    if (o->name() == name && index-- == 0) return o;
  }
  return nullptr;
}

}  // namespace

void LogCallFailure(const Component* component, const char* what, const char* error) {
  std::string where = component ? component->type().name : std::string("engine");
  if (component) where += " on " + component->gameObject().Path();
  Log::Error(where + ": " + what + " failed: " + error);
}

// previous_ reads g_current in the initializer list, before the body replaces it, so the
// destructor can hand the slot back to the world that was current before.
World::World(const TypeRegistry& registry)
    : registry_(&registry), previous_(g_current), scheduler_(std::make_unique<Scheduler>()) {
  g_current = this;
  SetScreenSize(screenWidth_, screenHeight_);
}

World::~World() {
  // Objects go without lifecycle calls: the world itself is ending.
  building_ = true;
  scheduler_->Clear();
  for (GameObject* o : roots_) delete o;
  for (GameObject* o : templates_) delete o;
  roots_.clear();
  templates_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::current() {
  if (!g_current) throw MissingReference("no world is running");
  return *g_current;
}

World* World::currentOrNull() { return g_current; }

// ---- objects ----

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto* o = new GameObject(*this, std::move(name));
  if (parent) {
    o->parent_ = parent;
    // The child takes over both flags from its parent: under a template it is a template too and
    // gets no lifecycle calls, and under a hidden parent it starts hidden.
    o->isTemplate_ = parent->isTemplate_;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  OnHierarchyChanged();
  MarkLayoutDirty(*o);
  return o;
}

GameObject* World::CreateTemplate(std::string name) {
  auto* o = new GameObject(*this, std::move(name));
  // Templates live in their own list, outside roots_, so path and tag lookups and the update order
  // do not meet them.
  o->isTemplate_ = true;
  templates_.push_back(o);
  return o;
}

GameObject* World::FindTemplate(std::string_view name) const {
  for (GameObject* t : templates_)
    if (t->name() == name) return t;
  return nullptr;
}

// Afterwards the object is in no list, so the caller must attach it somewhere or delete it. An
// object with a parent must be among that parent's children, while a root or template missing from
// its list is tolerated.
void World::Detach(GameObject& object) {
  if (GameObject* p = object.parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
    MarkArrangeDirty(*p);
  } else {
    auto& list = object.isTemplate_ ? templates_ : roots_;
    auto it = std::find(list.begin(), list.end(), &object);
    if (it != list.end()) list.erase(it);
  }
  object.rect_.drivenByLayout = false;
  OnHierarchyChanged();
}

// Appends without looking for an existing entry or touching parent_, so the object must have been
// detached first.
void World::AttachRoot(GameObject& object, bool isTemplate) {
  (isTemplate ? templates_ : roots_).push_back(&object);
  OnHierarchyChanged();
}

void World::Destroy(GameObject* object, float seconds) {
  if (!object || object->markedForDestroy_) return;
  // A delayed destroy marks nothing: the object keeps running until RunDestruction finds it due.
  // With time_ at 10 and 2 seconds, that is the frame in which the time reaches 12. The entry
  // holds a weak reference, so the target may vanish earlier.
  if (seconds > 0) {
    timedDestroy_.push_back({RefBase(object), time_ + seconds});
    return;
  }
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  // The marks cover the whole subtree so that RunStarts and RunUpdates skip it for the rest of the
  // frame. Only the top object is queued, because DestroyImmediate collects the subtree again.
  for (GameObject* o : subtree) o->markedForDestroy_ = true;
  pendingDestroy_.emplace_back(object);
  NoteChange();
}

void World::Destroy(Component* component, float seconds) {
  if (!component || component->markedForDestroy_) return;
  if (seconds > 0) {
    timedDestroy_.push_back({RefBase(component), time_ + seconds});
    return;
  }
  component->markedForDestroy_ = true;
  pendingDestroy_.emplace_back(component);
  NoteChange();
}

void World::DestroyImmediate(GameObject* object) {
  // destroying_ stops a second entry when OnDisable or OnDestroy destroys the same object again.
  if (!object || object->destroying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  // The calls below can destroy objects of this subtree, so each one is looked up again through a
  // reference before use.
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  for (GameObject* o : subtree) {
    o->destroying_ = true;
    o->markedForDestroy_ = true;
  }
  if (!object->isTemplate_) {
    // The predicate reads destroying_, so the flags must be set before this. The count spares the
    // walk over the routines when the subtree has none.
    if (LiveRoutinesIn(subtree) > 0) scheduler_->StopWhere([](const GameObject& o) { return o.destroying_; });
    for (auto& ref : refs) {
      GameObject* o = ref.get();
      if (!o) continue;
      // Indexing with a fresh size() each turn copes with a call that adds components to this
      // object, which would invalidate an iterator. Every OnDisable of the subtree comes before
      // the first OnDestroy.
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (o->activeInHierarchy_) CallDisable(c);
      }
    }
    for (auto& ref : refs) {
      GameObject* o = ref.get();
      if (!o) continue;
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        // A component that never had Awake, for instance because its object was never shown, gets
        // no OnDestroy either.
        if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
      }
    }
  }
  if (Ref<GameObject>(object).get() == nullptr) return;
  // Unlinking comes before the delete so that neither the parent's children nor the root lists
  // keep a dangling pointer.
  Detach(*object);
  delete object;
}

void World::DestroyImmediate(Component* component) {
  if (!component) return;
  GameObject& owner = component->gameObject();
  // OnDisable and OnDestroy can themselves remove the component. The reference turns empty then,
  // and the checks below stop before touching it.
  RefBase ref(component);
  scheduler_->Stop(*component);
  if (!owner.isTemplate_) {
    CallDisable(*component);
    if (ref && component->awoken_) Guard(component, "OnDestroy", [&] { component->OnDestroy(); });
  }
  if (!ref) return;
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
  if (it != list.end()) list.erase(it);
  OnHierarchyChanged();
}

void World::DontDestroyOnLoad(GameObject* object) {
  // Only a root can be kept, since LoadPendingScene looks at this flag on roots alone. For a child
  // or a template the call does nothing.
  if (object && !object->parent_ && !object->isTemplate_) object->dontDestroyOnLoad_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  for (GameObject* root : roots_) {
    root->VisitDepthFirst(false, [&](const GameObject& o) {
      if (o.tag() == tag) found = const_cast<GameObject*>(&o);
      // Returning true ends the walk at the first match, so the result is the first object in root
      // order, then depth-first order.
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

GameObject* World::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  // The leading slash is optional. "/Menu/Row[1]" takes the root Menu, then its second child named
  // Row. Hidden objects are found too, "/" alone gives null, and a trailing slash is ignored.
  if (path.front() == '/') path.remove_prefix(1);
  GameObject* node = nullptr;
  const std::vector<GameObject*>* level = &roots_;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    auto [name, index] = ParseSegment(segment);
    node = NthNamed(*level, name, index);
    if (!node) return nullptr;
    level = &node->children_;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return node;
}

void World::ForEachObject(const std::function<void(GameObject&)>& f) const {
  for (GameObject* root : roots_) {
    root->VisitDepthFirst(true, [&](const GameObject& o) {
      f(const_cast<GameObject&>(o));
      return false;
    });
  }
}

const std::string& World::PathOf(const GameObject& object) const {
  // The whole cache belongs to one value of shownStamp_ and is dropped when that differs. A
  // reference returned earlier dies with it, so callers should not keep one across changes.
  if (pathsStamp_ != shownStamp_) {
    paths_.clear();
    pathsStamp_ = shownStamp_;
  }
  if (auto it = paths_.find(&object); it != paths_.end()) return it->second;
  const std::string prefix = object.parent_ ? PathOf(*object.parent_) : std::string();
  // Every sibling's path at once: one pass counts the names.
  const auto& siblings =
      object.parent_ ? object.parent_->children_ : (object.isTemplate_ ? templates_ : roots_);
  std::unordered_map<std::string_view, int> seen;
  seen.reserve(siblings.size());
  for (const GameObject* s : siblings) {
    // The first of a name carries no index and later ones count from 1, the form FindPath reads
    // back: A, B, A under /P become /P/A, /P/B and /P/A[1].
    const int index = seen[s->name_]++;
    std::string path = prefix + "/" + s->name_;
    if (index > 0) path.append("[").append(std::to_string(index)).append("]");
    paths_.insert_or_assign(s, std::move(path));
  }
  auto it = paths_.find(&object);
  if (it != paths_.end()) return it->second;
  // Not among its parent's children (being detached): its own name alone.
  return paths_.emplace(&object, prefix + "/" + object.name_).first->second;
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  // A parent is listed before its children, which is why the lifecycle calls made over this list
  // reach the parent first.
  out.push_back(&root);
  for (GameObject* child : root.children_) CollectSubtree(*child, out);
}

// ---- lifecycle ----

void World::Create(Component& c) {
  if (c.awoken_) return;
  // Set before Awake runs, so that a nested Create from inside Awake returns at once and Awake
  // happens once.
  c.awoken_ = true;
  RefBase ref(&c);
  Guard(&c, "Awake", [&] { c.Awake(); });
  // Awake may have destroyed its own component, and nothing of it may be read then.
  if (!ref) return;
  QueueStart(c);
  if (c.enabled_ && c.gameObject_->activeInHierarchy_) CallEnable(c);
}

void World::QueueStart(Component& c) {
  // started_ keeps Start to one call in a component's life and startQueued_ keeps it in the queue
  // once. A component that is not awake, active and enabled is turned away and must be offered
  // again later, as CallEnable does.
  if (c.started_ || c.startQueued_ || !c.awoken_ || !c.isActiveAndEnabled()) return;
  c.startQueued_ = true;
  pendingStart_.emplace_back(&c);
}

void World::CallEnable(Component& c) {
  QueueStart(c);
  // enabledCalled_ pairs the two calls: OnEnable cannot repeat without an OnDisable between, and
  // CallDisable stays silent when no OnEnable came before. Both change it before the call, so
  // nested switching sees the new state.
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::CallDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::CreateComponents(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  for (auto& ref : refs) {
    GameObject* o = ref.get();
    // Components of a hidden object are left without Awake; PropagateActive creates them when the
    // object is first shown.
    if (!o || !o->activeInHierarchy_ || o->isTemplate_) continue;
    std::vector<RefBase> components;
    // A snapshot, because Awake may add components and move the vector. Those additions are
    // created by OnComponentAdded, not by this loop.
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& cref : components) {
      if (auto* c = static_cast<Component*>(cref.object())) Create(*c);
    }
  }
}

void World::OnComponentAdded(Component& component) {
  OnHierarchyChanged();
  GameObject& o = component.gameObject();
  // While a scene is being built, or on a hidden object, creation is put off until EndSceneBuild
  // or the first showing.
  if (!building_ && !o.isTemplate_ && o.activeInHierarchy_) Create(component);
}

void World::OnEnabledChanged(Component& c) {
  NoteChange();
  // Queued ahead of the checks below, so a component already awake that is enabled during a scene
  // build still gets its Start. For one just disabled this does nothing.
  QueueStart(c);
  GameObject& o = c.gameObject();
  if (building_ || o.isTemplate_ || !o.activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_) {
    CallEnable(c);
  } else {
    CallDisable(c);
  }
}

void World::OnActiveChanged(GameObject& object) {
  NoteChange();
  if (object.parent_ && object.parent_->GetComponent<LayoutGroup>()) MarkArrangeDirty(*object.parent_);
  PropagateActive(object);
}

namespace {

// A scratch list kept from one activation walk to the next, so that hiding or showing thousands of
// objects does not grow fresh lists each time. A walk started from inside another's lifecycle calls
// finds the spare taken and grows its own.
template <class T>
class Scratch {
 public:
  // Moving the spare out leaves it empty, which is how a nested walk finds it taken. spare_ and
  // list_ hold the same type, so only the capacity travels; clear drops any old elements.
  explicit Scratch(std::vector<T>& spare) : spare_(spare), list_(std::move(spare)) { list_.clear(); }
  ~Scratch() {
    list_.clear();
    // A nested walk may have returned its own list meanwhile; the one with the larger capacity is
    // kept.
    if (list_.capacity() > spare_.capacity()) spare_ = std::move(list_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return list_; }

 private:
  std::vector<T>& spare_;
  std::vector<T> list_;
};

}  // namespace

void World::SetActiveMany(const std::vector<GameObject*>& objects, bool active) {
  thread_local std::vector<GameObject*> spareRoots;
  Scratch<GameObject*> scratchRoots(spareRoots);
  std::vector<GameObject*>& roots = *scratchRoots;
  roots.reserve(objects.size());
  for (GameObject* o : objects) {
    // Also filters repeats: the first occurrence sets activeSelf_, so a second one already matches
    // and is skipped.
    if (!o || o->activeSelf_ == active) continue;
    o->activeSelf_ = active;
    if (o->parent_ && o->parent_->GetComponent<LayoutGroup>()) MarkArrangeDirty(*o->parent_);
    roots.push_back(o);
  }
  if (roots.empty()) return;
  NoteChange();
  PropagateActive(roots);
}

void World::PropagateActive(GameObject& root) { PropagateActive(std::vector<GameObject*>{&root}); }

void World::PropagateActive(const std::vector<GameObject*>& roots) {
  // Flags first, over every subtree, then the lifecycle calls in the roots' order and hierarchy order.
  struct Flip {
    Ref<GameObject> object;
    bool on;
  };
  thread_local std::vector<Flip> spareChanged, spareSubtree;
  Scratch<Flip> scratchChanged(spareChanged), scratchSubtree(spareSubtree);
  std::vector<Flip>& changed = *scratchChanged;
  std::vector<Flip>& subtree = *scratchSubtree;
  auto visit = [&](auto& self, GameObject& node, bool parentOn) -> void {
    const bool state = node.activeSelf_ && parentOn;
    // activeInHierarchy_ equals activeSelf_ combined with the parent's state. If it does not
    // change here, nothing below can change either, so the walk stops. A child switched off by
    // itself thus stays off when its parent is shown.
    if (state == node.activeInHierarchy_) return;
    node.activeInHierarchy_ = state;
    // Shown again after a layout pass passed it by: the next pass lays it out.
    if (state && node.layoutDirty_) MarkLayoutDirty(node);
    subtree.push_back({&node, state});
    for (GameObject* child : node.children_) self(self, *child, state);
  };
  for (GameObject* root : roots) {
    const bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
    // Lets the list hold both a parent and its child in either order. Showing child then parent
    // skips the child, as its parent is still hidden, and the parent's walk flips both; in the
    // other order the child is already done. Neither is recorded twice.
    if ((root->activeSelf_ && parentActive) == root->activeInHierarchy_) continue;
    subtree.clear();
    visit(visit, *root, parentActive);
    // Templates get their flags updated but are not recorded, so no lifecycle calls follow for
    // them.
    if (!root->isTemplate_) changed.insert(changed.end(), subtree.begin(), subtree.end());
  }
  if (changed.empty()) return;
  if (building_) {
    // No lifecycle calls yet; components created earlier still start once shown.
    for (auto& flip : changed)
      if (GameObject* o = flip.object.get())
        for (auto& c : o->components_) QueueStart(*c);
    return;
  }
  // Every routine of what was hidden ends, in one walk over the routines (none when it has none).
  thread_local std::vector<GameObject*> spareHidden;
  Scratch<GameObject*> scratchHidden(spareHidden);
  std::vector<GameObject*>& hidden = *scratchHidden;
  for (auto& flip : changed)
    if (!flip.on) hidden.push_back(flip.object.get());
  // Routines end before any OnDisable below runs. The predicate tests the new flags, which is why
  // these had to be written first.
  if (!hidden.empty() && LiveRoutinesIn(hidden) > 0)
    scheduler_->StopWhere([](const GameObject& o) { return !o.activeInHierarchy_; });
  std::vector<RefBase> components;
  for (auto& flip : changed) {
    GameObject* o = flip.object.get();
    // An earlier call in this loop may have destroyed the object or switched it back. If A's
    // OnEnable hides B, the nested walk has already dealt with B, and the stale flip must not
    // enable it.
    if (!o || o->activeInHierarchy_ != flip.on) continue;
    components.clear();
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& cref : components) {
      auto* c = static_cast<Component*>(cref.object());
      if (!c) continue;
      if (flip.on) {
        // Create does the whole first showing: Awake, the place in the start queue and OnEnable.
        // Later showings only need CallEnable.
        if (!c->awoken_) {
          Create(*c);
        } else if (c->enabled_) {
          CallEnable(*c);
        }
      } else {
        CallDisable(*c);
      }
    }
  }
}

// ---- scenes ----

void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void World::BeginSceneBuild() { building_ = true; }

void World::EndSceneBuild() {
  // Cleared before the components are created, so that what an Awake adds or switches gets its own
  // calls at once. Roots kept from an earlier scene pass through too, but Create returns early for
  // components already awake.
  building_ = false;
  std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
  for (auto& r : roots)
    if (GameObject* o = r.get()) CreateComponents(*o);
}

void World::LoadPendingScene() {
  std::string name = std::move(*pendingScene_);
  // Emptied before anything else runs, so a LoadScene made by an OnDestroy or by the loader is
  // kept for a later frame. The caller must have checked that a scene is pending.
  pendingScene_.reset();
  std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
  for (auto& r : roots) {
    GameObject* o = r.get();
    if (o && !o->dontDestroyOnLoad_) DestroyImmediate(o);
  }
  if (!sceneLoader_) {
    Log::Error("scene: cannot load '" + name + "': no scene loader is set");
    return;
  }
  if (auto loaded = sceneLoader_(*this, name); !loaded) Log::Error(loaded.error().message);
}

// ---- frame ----

void World::Tick(float deltaTime) {
  World* outer = g_current;
  g_current = this;
  deltaTime_ = deltaTime;
  time_ += deltaTime;
  ++frame_;
  inFrame_ = true;
  // Starts precede updates so that a component has had Start before its first Update. Destruction
  // follows the updates and routines, which may request it, and layout comes after the scene
  // change so that it works on the objects that remain.
  RunStarts();
  RunUpdates();
  mainThread_.Drain();
  scheduler_->RunDue(time_);
  scheduler_->Resume(false, frame_, time_);
  scheduler_->Resume(true, frame_, time_);
  RunDestruction();
  if (pendingScene_) LoadPendingScene();
  UpdateLayout();
  // Input lasts one frame and is cleared only after every phase has had the chance to read it.
  input_ = {};
  inFrame_ = false;
  g_current = outer ? outer : this;
}

void World::RunPendingStarts() {
  // Refused inside a frame, where RunStarts may already be running. The loop below sets inFrame_
  // itself, so a Start calling this does not recurse.
  if (inFrame_ || pendingStart_.empty()) return;
  // A Start that keeps showing new components (one that copies itself) must not hold the input
  // forever: after this many rounds the rest waits for the next frame.
  constexpr int kRounds = 16;
  World* outer = g_current;
  g_current = this;
  inFrame_ = true;
  for (int round = 0; round < kRounds && !pendingStart_.empty(); ++round) RunStarts();
  inFrame_ = false;
  g_current = outer ? outer : this;
}

void World::RunBeforeQuit() {
  World* outer = g_current;
  g_current = this;
  scheduler_->RunBeforeQuit();
  g_current = outer ? outer : this;
}

// The latest claim replaces an earlier one.
void World::ClaimInput(InputClaim what, const Component& by) { claims_[static_cast<int>(what)] = &by; }

void World::ReleaseInput(InputClaim what, const Component& by) {
  Ref<Component>& claim = claims_[static_cast<int>(what)];
  // Only the current holder can release: if A claims, then B, a release by A leaves B's claim in
  // place.
  if (claim.get() == &by) claim.Reset();
}

bool World::IsInputClaimed(InputClaim what) const {
  const Component* c = claims_[static_cast<int>(what)].get();
  // The claim of a disabled or hidden component has no effect but is not removed, so it counts
  // again once the component is active and enabled.
  return c && c->isActiveAndEnabled();
}

void World::RunStarts() {
  // Components queued during this phase start next frame. One that is not active and enabled
  // any more leaves the queue and joins it again when it is.
  std::vector<RefBase> batch;
  // The swap leaves pendingStart_ empty to collect what these Starts queue, while the batch stays
  // unchanged during the loop.
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    auto* c = static_cast<Component*>(ref.object());
    if (!c) continue;
    // Cleared before the checks, or a component dropped here could not be queued again by
    // QueueStart.
    c->startQueued_ = false;
    if (c->started_ || c->markedForDestroy_ || c->gameObject_->markedForDestroy_) continue;
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guard(c, "Start", [&] { c->Start(); });
  }
}

void World::RebuildOrder() {
  updateOrder_.clear();
  for (GameObject* root : roots_) {
    root->VisitDepthFirst(true, [&](const GameObject& o) {
      for (auto& c : o.components_)
        if (c->type_->updates) updateOrder_.emplace_back(c.get());
      return false;
    });
  }
  orderDirty_ = false;
}

void World::RunUpdates() {
  if (orderDirty_) RebuildOrder();
  // Copies made during the updates join the order next frame; the list is not touched meanwhile.
  const std::size_t n = updateOrder_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* c = static_cast<Component*>(updateOrder_[i].object());
    // started_ keeps out a component whose Start is still queued; it joins once RunStarts has
    // handled it.
    if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
    if (c->markedForDestroy_ || c->gameObject_->markedForDestroy_) continue;
    Guard(c, "Update", [&] { c->Update(); });
  }
}

std::size_t World::scheduledCount() const { return scheduler_->scheduledCount(); }

std::size_t World::routineCount() const { return scheduler_->routineCount(); }

// ---- routines ----

double RoutineClockTime() {
  World* w = World::currentOrNull();
  return w ? w->time() : 0;
}

long long RoutineClockFrame() {
  World* w = World::currentOrNull();
  return w ? w->frame() : 0;
}

int World::LiveRoutinesIn(const std::vector<GameObject*>& objects) const {
  int live = 0;
  for (const GameObject* o : objects)
    if (o)
      for (const auto& c : o->components_) live += c->liveRoutines_;
  return live;
}

std::optional<double> World::NextDue() const {
  // Returning the current time means a frame is needed now: something is queued, or the layout or
  // update order is out of date.
  if (!pendingStart_.empty() || !pendingDestroy_.empty() || pendingScene_ || layoutDirty_ || orderDirty_ ||
      mainThread_.HasPosted())
    return time_;
  for (const RefBase& ref : updateOrder_) {
    auto* c = static_cast<Component*>(ref.object());
    // One shown, enabled component that updates is enough to need every frame.
    if (c && c->enabled_ && c->gameObject_->activeInHierarchy_) return time_;
  }
  std::optional<double> due = scheduler_->NextDue(time_);
  // The earliest time wins: a routine due at 12 and a timed destroy at 11.5 give 11.5. With
  // neither, the result is empty and no frame is needed for now.
  for (const TimedDestroy& t : timedDestroy_) due = due ? std::min(*due, t.due) : t.due;
  return due;
}

// ---- destruction ----

void World::RunDestruction() {
  for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
    // The tolerance lets a time that rounding left a hair short of its due moment count as
    // reached. A target already gone yields null from both casts, and only its entry is removed.
    if (it->due <= time_ + kTimeEpsilon) {
      Object* o = it->target.object();
      if (auto* go = dynamic_cast<GameObject*>(o))
        Destroy(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        Destroy(c);
      it = timedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    std::vector<RefBase> batch;
    // Swapping first sends whatever OnDestroy queues to a fresh list for the next round. An object
    // that went with its parent earlier in the batch has an empty reference and is skipped.
    batch.swap(pendingDestroy_);
    for (auto& ref : batch) {
      Object* o = ref.object();
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyImmediate(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyImmediate(c);
    }
  }
}

}  // namespace engine
