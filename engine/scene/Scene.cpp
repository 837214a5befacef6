#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Live scenes, oldest first: the newest is the active one, whatever order they go in.
std::vector<Scene*> g_live;

// SNOOZE_CHECK_FRAME_LISTS=1: every rebuild of the frame lists is compared with a walk of the
// whole tree, and the first difference is logged and stops the program.
const bool g_checkFrameLists = [] {
    const char* v = std::getenv("SNOOZE_CHECK_FRAME_LISTS");
    return v && v[0] == '1';
}();

void CollectTree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (Transform* c : g.transform().children()) CollectTree(c->gameObject(), out);
}
}  // namespace

Scene::Scene() { g_live.push_back(this); }

Scene::~Scene() {
    Clear();
    routines_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    systems_.clear();
    std::erase(g_live, this);
}

Scene* Scene::Active() { return g_live.empty() ? nullptr : g_live.back(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    ++structureVersion_;  // a new transform is dirty; a new child makes its parent so below
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent && !parent->gameObject().IsDestroyed()) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        MarkStructureChanged(*parent);
    } else {
        roots_.push_back(&raw->transform_);
    }
    return raw;
}

static GameObject* FindIn(Transform* t, std::string_view name) {
    GameObject& g = t->gameObject();
    if (!g.activeSelf() || g.IsDestroyed()) return nullptr;
    if (g.name() == name) return &g;
    for (Transform* c : t->children())
        if (GameObject* hit = FindIn(c, name)) return hit;
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    for (Transform* r : roots_)
        if (GameObject* hit = FindIn(r, name)) return hit;
    return nullptr;
}

void Scene::RemoveRoot(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

// Destruction ---------------------------------------------------------------

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->destroyQueued_) return;
    obj->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || c->IsDestroyed() || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.push_back(c);
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    DestroyTree(*obj);
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || c->IsDestroyed()) return;
    GameObject* owner = c->owner_;
    MarkStructureChanged(owner->transform_);
    c->DestroyNow();
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            owner->ForgetLookups();
            break;
        }
    }
}

void Scene::DestroyTree(GameObject& root) {
    MarkStructureChanged(root.transform_);  // its parent's list loses it
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* g : tree) g->destroyQueued_ = true;
    // OnDisable / OnDestroy of every component, parent objects first.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) g->components_[i]->DestroyNow();
    for (GameObject* g : tree)
        for (auto& [type, s] : systems_) s->ObjectDestroyed(*this, *g);
    if (root.IsDestroyed()) return;  // a callback destroyed it already
    root.transform_.Detach();
    // Children added by OnDestroy callbacks go too, without callbacks.
    tree.clear();
    CollectTree(root, tree);
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDestroyed();
        g->MarkDestroyed();
        g->ForgetLookups();
    }
    for (GameObject* g : tree) {
        size_t i = g->sceneIndex_;
        if (i >= objects_.size() || objects_[i].get() != g) continue;
        graveyard_.push_back(std::move(objects_[i]));
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->sceneIndex_ = i;
        }
        objects_.pop_back();
    }
}

void Scene::FlushDestroyed() {
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) DestroyImmediate(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* g : objs) DestroyImmediate(g);
    }
}

void Scene::Clear() {
    const bool wasClosing = closing_;
    closing_ = true;
    while (!roots_.empty()) DestroyTree(roots_.back()->gameObject());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    pendingStart_.clear();
    FreeDestroyed();
    closing_ = wasClosing;
}

// Routines ---------------------------------------------------------------------

void Scene::StartRoutine(Component* owner, Routine r) {
    if (!owner || owner->IsDestroyed() || !r.Valid()) return;
    r.Resume();  // runs up to its first wait at once
    if (r.Done()) return;
    routines_.push_back({Ref<Component>(owner), std::move(r)});
}

void Scene::StopRoutines(Component* owner) {
    // Only marks them: a routine may be stopping itself from inside its own body.
    for (auto& e : routines_)
        if (e.owner.get() == owner) e.owner.reset();
}

void Scene::RunRoutines() {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* owner = routines_[i].owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) continue;
        if (!routines_[i].routine.ReadyToResume()) continue;
        routines_[i].routine.Resume();
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner || e.routine.Done(); });
}

// The frame ---------------------------------------------------------------------

void Scene::RunStarts() {
    // A waiting component can only become ready through a change of structure (activation,
    // enabling, being added): with none since the last look, the waiting list stays as it is.
    if (startsCheckedAt_ == structureVersion_) return;
    bool settled = pendingStart_.empty();
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        bool ranAny = false;
        std::vector<Component*> keep;
        for (Component* c : pending) {
            if (c->IsDestroyed() || c->started_) continue;
            if (!c->awoken_ || !c->isActiveAndEnabled()) {
                keep.push_back(c);
                continue;
            }
            c->started_ = true;
            ranAny = true;
            MarkStructureChanged(c->owner_->transform_);
            c->Start();
        }
        keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
        pendingStart_ = std::move(keep);
        if (!ranAny) {
            settled = true;  // everything left waits for a change
            break;
        }
    }
    if (settled) startsCheckedAt_ = structureVersion_;
}

void Scene::MarkStructureChanged(Transform& at) {
    ++structureVersion_;
    // Every ancestor, always: a mark cannot stop at one already set, because a walk leaves
    // the marks of subtrees it does not enter (under inactive objects) as they were.
    for (Transform* t = &at; t; t = t->parent_) t->stepsDirty_ = true;
}

void Scene::CollectSubtree(Transform& t, const uint32_t* lastBegin, const uint32_t* parentBegin) {
    std::vector<Component*>* lists[3] = {&fixedList_.items, &updateList_.items, &lateList_.items};
    uint32_t begin[3], last[3];
    for (int k = 0; k < 3; ++k) {
        begin[k] = static_cast<uint32_t>(lists[k]->size());
        if (lastBegin) last[k] = lastBegin[k] + t.stepsOffset_[k];
    }
    if (lastBegin && !t.stepsDirty_) {
        // Nothing changed at or below it since its entries were gathered: the same ones again.
        for (int k = 0; k < 3; ++k) {
            const auto from = lastLists_[k].begin() + last[k];
            lists[k]->insert(lists[k]->end(), from, from + t.stepsLength_[k]);
        }
    } else {
        const unsigned lastLayout = t.stepsLayout_;
        t.stepsLayout_ = collectGeneration_;
        GameObject& g = t.gameObject();
        if (g.activeSelf_ && !g.IsDestroyed()) {
            static constexpr unsigned kBits[3] = {Component::kFixedUpdateStep, Component::kUpdateStep,
                                                  Component::kLateUpdateStep};
            for (auto& c : g.components_) {
                if (!c->enabled_ || !c->started_ || c->IsDestroyed()) continue;
                for (int k = 0; k < 3; ++k)
                    if (!(c->baseSteps_ & kBits[k])) lists[k]->push_back(c.get());
            }
            // A child's old entries can be found when this subtree's last walk placed it (not
            // another parent's, before it moved here).
            for (Transform* child : t.children_) {
                const bool placed = child->stepsPlacedBy_ == &t && child->stepsPlacedIn_ == lastLayout;
                CollectSubtree(*child, lastBegin && placed ? last : nullptr, begin);
            }
        }
        for (int k = 0; k < 3; ++k) t.stepsLength_[k] = static_cast<uint32_t>(lists[k]->size()) - begin[k];
        t.stepsDirty_ = false;
    }
    for (int k = 0; k < 3; ++k) t.stepsOffset_[k] = begin[k] - parentBegin[k];
    t.stepsPlacedIn_ = collectGeneration_;
    t.stepsPlacedBy_ = t.parent_;
}

void Scene::CollectComponents() {
    // One walk of the tree fills the three step lists: a change of structure makes them all stale.
    FrameList* lists[3] = {&fixedList_, &updateList_, &lateList_};
    for (int k = 0; k < 3; ++k) {
        lastLists_[k].swap(lists[k]->items);
        lists[k]->items.clear();
    }
    const bool reuse = !everyStepDirty_;
    everyStepDirty_ = false;
    // The roots are placed by every walk: one placed by the last walk can be found in its lists.
    static constexpr uint32_t kListStart[3] = {0, 0, 0};
    const unsigned lastWalk = collectGeneration_++;
    for (Transform* root : roots_)
        CollectSubtree(*root, reuse && !root->stepsPlacedBy_ && root->stepsPlacedIn_ == lastWalk ? kListStart : nullptr,
                       kListStart);
    for (FrameList* l : lists) l->version = structureVersion_;
    if (!g_checkFrameLists || !reuse) return;
    // The whole walk, for comparison.
    std::vector<Component*> partial[3];
    for (int k = 0; k < 3; ++k) partial[k] = lists[k]->items;
    for (int k = 0; k < 3; ++k) lists[k]->items.clear();
    ++collectGeneration_;
    for (Transform* root : roots_) CollectSubtree(*root, nullptr, kListStart);
    for (int k = 0; k < 3; ++k)
        if (partial[k] != lists[k]->items) {
            Log::Error(
                "frame list {} rebuilt from unchanged subtrees differs from a whole walk ({} against {} entries)", k,
                partial[k].size(), lists[k]->items.size());
            std::abort();
        }
}

void Scene::RunStep(FrameList& list, void (Component::*step)()) {
    if (list.version != structureVersion_) CollectComponents();
    const unsigned collectedAt = structureVersion_;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        // Only after a change in this very step can an entry have gone stale.
        if (structureVersion_ != collectedAt && (c->IsDestroyed() || !c->enabled_ || !c->owner_->activeInHierarchy()))
            continue;
        (c->*step)();
    }
}

void Scene::Step(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    Time::BeginFrame(unscaledDt);

    MainThread::Drain();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FrameBegin(*this);
    RunStarts();

    fixedAccumulator_ += Time::DeltaTime();
    const float fixedDt = Time::FixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-6 >= fixedDt && steps < maxFixedSteps_) {
        fixedAccumulator_ -= fixedDt;
        ++steps;
        Time::SetInFixedStep(true);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(*this, fixedDt);
        RunStep(fixedList_, &Component::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterFixedStep(*this);
        Time::SetInFixedStep(false);
        RunStarts();
    }
    if (steps == maxFixedSteps_) fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixedDt);
    fixedFraction_ = static_cast<float>(std::clamp(fixedAccumulator_ / fixedDt, 0.0, 1.0));

    RunStarts();
    RunStep(updateList_, &Component::Update);
    RunRoutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterUpdate(*this, Time::DeltaTime());
    RunStep(lateList_, &Component::LateUpdate);
    FlushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Render(*this);

    FreeDestroyed();
}

void Scene::FreeDestroyed() {
    // Whatever is destroyed waits in a graveyard until here: with both empty, nothing has died
    // since the last call (the start list keeps every component of an inactive object waiting).
    if (graveyard_.empty() && componentGraveyard_.empty()) return;
    // Nothing may point at a freed component: drop the dead from the start list first.
    std::erase_if(pendingStart_, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner; });
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Scene::RenderOnly() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Render(*this);
}

void Destroy(GameObject* obj) {
    if (obj) obj->scene().Destroy(obj);
}
void Destroy(Component* c) {
    if (c && !c->IsDestroyed()) c->scene().Destroy(c);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) obj->scene().DestroyImmediate(obj);
}
void DestroyImmediate(Component* c) {
    if (c && !c->IsDestroyed()) c->scene().DestroyImmediate(c);
}

}  // namespace eng
