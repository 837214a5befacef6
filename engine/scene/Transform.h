#pragma once
// Placement and hierarchy of a GameObject: local position, rotation (degrees about the
// screen's normal) and scale, relative to the parent; ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy -------------------------------------------------------------
    Transform* parent() const { return parent_; }
    /// Moves this object under `newParent` (nullptr: a scene root), as its last child.
    /// With worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    /// The first direct child named `name`; "a/b" walks down several levels.
    Transform* Find(std::string_view name) const;
    /// The first object named `name` anywhere below this one (depth first, in sibling order;
    /// this one itself is not looked at), or nullptr. Templates group controls under bars and
    /// cards, and a lookup by name should not care how deep they sit.
    Transform* FindDeep(std::string_view name) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // Placement ---------------------------------------------------------------
    Vec2 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec2 p);
    float localRotation() const { return localRot_; }
    void SetLocalRotation(float degrees);
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);

    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }
    Vec2 right() const;  ///< the object's x axis in world space, unit length
    Vec2 up() const;     ///< the object's y axis in world space, unit length
    void Translate(Vec2 worldDelta) { SetPosition(position() + worldDelta); }

    // Drawn placement ------------------------------------------------------------
    /// Where this object is drawn, when that differs from where it is: a body moved in fixed
    /// steps is drawn between its last two steps (physics sets the offset each frame), so it
    /// moves evenly at any frame rate while game code keeps reading the stepped placement.
    /// The offset is in world units and carries down to the children; it changes no version.
    void SetDrawOffset(Vec2 worldOffset) { drawOffset_ = worldOffset; }
    /// The sum of this transform's and its ancestors' offsets.
    Vec2 drawOffset() const;
    Vec2 drawnPosition() const { return position() + drawOffset(); }
    /// localToWorld() moved by drawOffset(): what the renderer draws with.
    Affine2 drawnLocalToWorld() const;

    /// Grows by one on every change of this transform's own local placement.
    unsigned version() const { return version_; }
    /// Grows whenever the world placement may have changed: a change of this transform, of
    /// any ancestor, or of the parent. Lets followers (physics) skip objects that stayed put.
    unsigned placementVersion() const { return placementVersion_; }
    /// A watched transform (physics watches those of static bodies) counts every change of
    /// its world placement or of its object's layer in one shared counter, so a follower can
    /// tell "none of mine moved" without looking at each of them.
    void SetWatched(bool on) { watched_ = on; }
    bool watched() const { return watched_; }
    static unsigned WatchedChangeCount() { return s_watchedChanges; }
    static void NoteWatchedChange() { ++s_watchedChanges; }

    /// Set when this transform or one below it changed its local placement (or said so through
    /// NoteSubtreeChanged), until the flag is cleared. A pass over a tree (the UI layout) can
    /// then skip every subtree in which nothing moved. Marking stops at an ancestor already set.
    bool subtreeChanged() const { return subtreeChanged_; }
    void NoteSubtreeChanged();
    void ClearSubtreeChanged() { subtreeChanged_ = false; }

private:
    friend class GameObject;
    friend class Scene;
    void Detach();
    void TouchPlacement();
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPos_;
    float localRot_ = 0;
    Vec2 localScale_{1, 1};
    Vec2 drawOffset_;
    unsigned version_ = 0;
    unsigned placementVersion_ = 0;
    // localToWorld() as of placementVersion_ `worldAt_`: placements are read far more often
    // than they change, and each read would otherwise walk the chain of parents.
    mutable Affine2 world_;
    mutable unsigned worldAt_ = 0;
    mutable bool worldKnown_ = false;
    bool watched_ = false;
    bool subtreeChanged_ = true;  // a new transform has never been looked at
    // The frame lists' walk (Scene::CollectComponents). This subtree's entries in each of the
    // three lists: `stepsLength_` of them, from `stepsOffset_` past its parent's first entry (a
    // root's: past the list's start), as laid out by walk `stepsPlacedIn_` of `stepsPlacedBy_`
    // (its parent then; nullptr: the scene's roots); its own
    // children were placed by its walk `stepsLayout_`. A subtree copied whole keeps its inner
    // layout, so these stay true below it until `stepsDirty_` (a change at or below it).
    bool stepsDirty_ = true;
    unsigned stepsLayout_ = 0, stepsPlacedIn_ = 0;
    const Transform* stepsPlacedBy_ = nullptr;
    uint32_t stepsOffset_[3] = {}, stepsLength_[3] = {};
    static inline unsigned s_watchedChanges = 0;
};

}  // namespace eng
