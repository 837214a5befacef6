/*
 * Keeps a tree of transforms and works out world placement from local position, rotation and
 * scale. Setters store a local value, then bump placement versions down the subtree and raise the
 * changed flag up the ancestors. World matrices are cached lazily against those versions, so a
 * write to local placement has to be followed by TouchPlacement. Sibling order lives in the
 * parent's child list, or in the scene's root list for a transform without a parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace eng {

void UpdateActivation(GameObject& g);

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        // Names may repeat among siblings: for "a/b", if the first "a" holds no "b", the loop goes
        // on to the next "a".
        if (c->owner_.name() != head || c->owner_.IsDestroyed()) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.IsDestroyed()) continue;
        if (c->owner_.name() == name) return c;
        if (Transform* deeper = c->FindDeep(name)) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : owner_.scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the list is one shorter: with three siblings, SetAsLastSibling
    // passes 3, which becomes 2, the last slot.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (parent_) owner_.scene().MarkStructureChanged(*parent_);
    else owner_.scene().MarkStructureChanged(*this);  // the roots are walked every time
}

void Transform::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : owner_.scene().roots_;
    SetSiblingIndex(static_cast<int>(list.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Leaves the transform in neither list; SetParent must insert it again and touch the subtree,
// whose cached matrices still include the old ancestors.
void Transform::Detach() {
    worldKnown_ = false;
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    } else {
        owner_.scene().RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent. A
    // cycle would make the parent walks endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot put '{}' under its own descendant '{}'", owner_.name(), newParent->owner_.name());
        return;
    }
    // World values are read before Detach, while the old parent chain is still there to compute
    // them.
    Vec2 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    owner_.scene().MarkStructureChanged(*this);  // the old parents lose it
    if (parent_) parent_->NoteSubtreeChanged();
    Detach();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    else owner_.scene().roots_.push_back(this);
    owner_.scene().MarkStructureChanged(*this);  // the new ones gain it
    if (worldPositionStays) {
        Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1, 1};
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. A zero
        // parent scale gives 0 instead of a division by zero.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0};
        localRot_ = worldRot - (newParent ? newParent->rotation() : 0.f);
        localPos_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    }
    ++version_;
    TouchPlacement();
    // The mark stops at a flag already set, so a stale one here would keep the new ancestors from
    // being marked.
    subtreeChanged_ = false;
    NoteSubtreeChanged();
    if (wasActive != owner_.activeInHierarchy()) UpdateActivation(owner_);
}

void Transform::TouchPlacement() {
    ++placementVersion_;
    if (watched_) NoteWatchedChange();
    // Descendants' cached matrices include this placement, so their versions must move too.
    for (Transform* c : children_) c->TouchPlacement();
}

void Transform::NoteSubtreeChanged() {
    for (Transform* t = this; t && !t->subtreeChanged_; t = t->parent_) t->subtreeChanged_ = true;
}

void Transform::SetLocalPosition(Vec2 p) {
    localPos_ = p;
    ++version_;
    TouchPlacement();
    NoteSubtreeChanged();
}
void Transform::SetLocalRotation(float degrees) {
    localRot_ = degrees;
    ++version_;
    TouchPlacement();
    NoteSubtreeChanged();
}
void Transform::SetLocalScale(Vec2 s) {
    localScale_ = s;
    ++version_;
    TouchPlacement();
    NoteSubtreeChanged();
}

Affine2 Transform::localToWorld() const {
    // The flag is needed besides the version, since both counters start at 0 before any matrix is
    // computed.
    if (worldKnown_ && worldAt_ == placementVersion_) return world_;
    Affine2 m = Affine2::TRS(localPos_, localRot_, localScale_);
    world_ = parent_ ? parent_->localToWorld() * m : m;
    worldAt_ = placementVersion_;
    worldKnown_ = true;
    return world_;
}

Vec2 Transform::drawOffset() const {
    Vec2 sum;
    for (const Transform* t = this; t; t = t->parent_) sum += t->drawOffset_;
    return sum;
}

Affine2 Transform::drawnLocalToWorld() const {
    Affine2 m = localToWorld();
    const Vec2 off = drawOffset();
    // The offset is in world units, so it is added to the translation, unaffected by rotation or
    // scale.
    m.tx += off.x;
    m.ty += off.y;
    return m;
}

Vec2 Transform::position() const {
    if (!parent_) return localPos_;
    return parent_->TransformPoint(localPos_);
}

void Transform::SetPosition(Vec2 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
    float r = localRot_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRot_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.f));
}

// Multiplies scales per axis and ignores rotations between levels, so it is inexact when a rotated
// child sits under an unevenly scaled parent.
Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
    return s;
}

Vec2 Transform::right() const {
    float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotation() * kDegToRad;
    // This is right() turned by 90 degrees: at rotation 90, right is about (0, 1) and up about
    // (-1, 0).
    return {-std::sin(r), std::cos(r)};
}

}  // namespace eng
