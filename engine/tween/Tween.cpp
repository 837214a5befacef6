/*
 * Plays tweens as positions on a timeline. The factories build a core, register it with the active
 * scene's TweenSystem and return a handle that shares it. On each AfterUpdate the system advances
 * free-standing cores: Update moves the position, Goto maps it to a loop and a progress, and Apply
 * writes the value. A sequence's Goto drives its children's Goto instead, so an adopted child is
 * skipped and dropped by the system. Callbacks can run in the middle of a step, hence the repeated
 * checks of the killed flag.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace tween_detail {

// With delay 0.5, length 1 and 3 loops, p = 2.75 gives loop 2, t = 0.25. At p = 3.5 the division
// gives loop 3, which is pulled back to the end of loop 2, so the last frame shows the end and not
// the start of a further loop.
bool Core::Split(double p, long& loop, double& t) const {
    if (p < delay) return false;
    double local = p - delay;
    double len = ContentLength();
    if (len <= 0) {
        loop = Infinite() ? 0 : loops - 1;
        t = 0;
        return true;
    }
    loop = static_cast<long>(std::floor(local / len));
    t = local - double(loop) * len;
    if (!Infinite() && loop >= loops) {
        loop = loops - 1;
        t = len;
    }
    return true;
}

void Core::Goto(double p) {
    long loop = 0;
    double t = 0;
    if (!Split(p, loop, t)) return;
    // Comes after Split, so the start values are read only once the delay is over.
    if (!captured) Capture();
    float frac = duration > 0 ? static_cast<float>(t / duration) : 1.f;
    // Reversed before easing, so the way back retraces the same curve; with an even number of
    // loops the tween ends at its start value.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
    Apply(EaseValue(ease, frac));
}

void Core::JumpToEnd() {
    // An endless tween has an infinite Total, which Split cannot turn into a loop, so the end
    // value is applied directly.
    if (Infinite()) {
        if (!captured) Capture();
        Apply(1);
    } else {
        Goto(Total());
    }
}

void Core::Update(float dt) {
    if (killed || paused || complete) return;
    // A lost target ends the tween before any setter runs, as the setters may hold a raw pointer
    // to it.
    if (!Alive()) {
        killed = true;
        return;
    }
    position += dt;
    double total = Total();
    // Frame times in float add up a hair short: a 0.2 s tween ends on the tenth 0.02 s frame.
    if (position > total - 1e-5) position = total;
    Goto(position);
    if (killed) return;
    if (!Infinite() && position >= total) Complete(true);
}

// The flags are set before the callback, so a Restart() made inside it on a kept tween is not
// undone here.
void Core::Complete(bool runCallback) {
    complete = true;
    if (autoKill) killed = true;
    if (runCallback && onComplete && Alive()) {
        auto cb = onComplete;  // the callback may replace or kill this tween
        cb();
    }
}

void Core::Restart() {
    if (killed) return;
    Rewind();
    position = 0;
    complete = false;
    paused = false;
}

bool SequenceCore::Alive() const {
    if (!Core::Alive()) return false;
    for (auto& it : items)
        if (it.tween && !it.tween->Alive()) return false;
    return true;
}

// Shows the content at q, coming from contentPos, and fires what lies in between. Walks by index,
// since a callback may add items.
void SequenceCore::DriveForward(double q) {
    double q0 = contentPos;
    for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (it.callback) {
            // The range excludes q0 and includes q, so a callback at 0.5 fires on the step from
            // 0.48 to 0.5 and not on the next; the initial contentPos of -1 lets one at 0 fire.
            if (it.start > q0 && it.start <= q) {
                auto cb = it.callback;
                cb();
            }
            continue;
        }
        Core& c = *it.tween;
        double end = it.start + c.Total();
        // Also catches a tween that ended since the last step: for one from 0 to 0.5, a step from
        // 0.49 to 0.51 is clamped to 0.5, its exact end.
        if (it.start <= q && end > q0 && c.Alive()) {
            c.Goto(std::clamp(q - it.start, 0.0, c.Total()));
            if (!it.done && q >= end) {
                it.done = true;
                c.complete = true;
                if (c.onComplete) {
                    auto cb = c.onComplete;
                    cb();
                }
            }
        }
    }
    contentPos = q;
}

// Runs last-added first, so where two tweens drive one property the earlier-added is applied last.
// Callbacks and completions do not fire on the way back.
void SequenceCore::DriveBackward(double q) {
    double q0 = contentPos;
    for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        if (!it.tween) continue;
        Core& c = *it.tween;
        double end = it.start + c.Total();
        if (it.start < q0 && end >= q && c.Alive()) c.Goto(std::clamp(q - it.start, 0.0, c.Total()));
    }
    contentPos = q;
}

// Rewinds in reverse too, so a property driven by several tweens ends at the start value taken by
// the first added.
void SequenceCore::ResetContent() {
    for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        it.done = false;
        if (it.tween) {
            it.tween->Rewind();
            it.tween->complete = false;
        }
    }
    contentPos = -1;
}

void SequenceCore::Rewind() {
    ResetContent();
    lastLoop = 0;
}

void SequenceCore::Goto(double p) {
    long loop = 0;
    double t = 0;
    if (!Split(p, loop, t)) return;
    captured = true;
    // Finishes the old loop before entering the new one: with length 1, a step from 0.99 to 1.01
    // first drives to 1, then for Restart rewinds, then drives to 0.01. Without this the items at
    // the tail of the loop would be skipped.
    if (loop != lastLoop) {
        bool wasBackward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
        if (wasBackward) DriveBackward(0);
        else DriveForward(length);
        if (killed) return;
        if (loopType == LoopType::Restart) ResetContent();
        lastLoop = loop;
    }
    bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    // On a Yoyo way back, t = 0.25 of length 1 shows the content at 0.75.
    if (backward) DriveBackward(length - t);
    else DriveForward(t);
}

void SequenceCore::JumpToEnd() {
    if (Infinite()) DriveForward(length);
    else Goto(Total());
}

}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::ValueCore;

// ---- controls --------------------------------------------------------------------------

#define SELF static_cast<Self&>(*this)

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (core_ && !dynamic_cast<SequenceCore*>(core_.get())) core_->ease = ease;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.f, seconds);
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    // Capture reads this flag once, so it is left alone after the start values are taken.
    if (core_ && !core_->captured) core_->relative = relative;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::SetLink(GameObject* obj) {
    if (core_) {
        core_->hasLink = true;
        core_->link = obj;
    }
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> done) {
    if (core_) core_->onComplete = std::move(done);
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::Pause() {
    if (core_) core_->paused = true;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::Play() {
    if (core_) core_->paused = false;
    return SELF;
}
template <class Self>
Self& TweenControls<Self>::Restart() {
    if (core_) core_->Restart();
    return SELF;
}
template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    if (complete && core_->Alive()) {
        core_->JumpToEnd();
        // The jump may itself have killed the tween through a callback; then OnComplete is not
        // run.
        if (!core_->killed) core_->Complete(true);
    }
    core_->killed = true;
}
template <class Self>
bool TweenControls<Self>::IsActive() const {
    return core_ && !core_->killed;
}
template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    return core_ && !core_->killed && !core_->paused && !core_->complete;
}
template <class Self>
bool TweenControls<Self>::IsComplete() const {
    return core_ && core_->complete;
}
template <class Self>
float TweenControls<Self>::Duration() const {
    return core_ ? core_->ContentLength() : 0.f;
}

#undef SELF

// The member definitions are in this source file, so each handle type needs its instantiation here
// for other files to link.
template class TweenControls<Tweener>;
template class TweenControls<Sequence>;

// ---- sequences -------------------------------------------------------------------------

namespace {

SequenceCore* AsSeq(const std::shared_ptr<Core>& c) { return dynamic_cast<SequenceCore*>(c.get()); }

// Decides whether the child can join, and turns an endless one into a single play, since an
// infinite Total would make the sequence's length infinite.
bool Adoptable(const std::shared_ptr<Core>& seq, const std::shared_ptr<Core>& child) {
    if (!seq || !child || seq == child) return false;
    if (child->inSequence) {
        Log::Error("Tween: a tween can belong to one sequence only");
        return false;
    }
    if (child->Infinite()) {
        Log::Error("Tween: endless loops cannot be nested in a sequence; playing it once");
        child->loops = 1;
    }
    return true;
}

// From here on the sequence drives the child, and its item keeps the child alive after TweenSystem
// drops it. The child's Total counts towards the length as it is now, so set its delay and loops
// before adding it.
void AddItem(SequenceCore& s, double start, std::shared_ptr<Core> child) {
    child->inSequence = true;
    child->paused = false;
    double end = start + child->Total();
    s.items.push_back({start, std::move(child), {}, false});
    s.length = std::max(s.length, end);
}

}  // namespace

Sequence& Sequence::Append(const Tweener& t) {
    if (auto* s = AsSeq(core_); s && Adoptable(core_, t.core_)) {
        // Saved before AddItem grows the length, for Join: after appending 0.5 s and 0.3 s, a
        // joined 0.4 s tween starts at 0.5 and the length becomes 0.9.
        s->lastStart = s->length;
        AddItem(*s, s->length, t.core_);
    }
    return *this;
}
Sequence& Sequence::Append(const Sequence& other) {
    if (auto* s = AsSeq(core_); s && Adoptable(core_, other.core_)) {
        s->lastStart = s->length;
        AddItem(*s, s->length, other.core_);
    }
    return *this;
}
Sequence& Sequence::Join(const Tweener& t) {
    if (auto* s = AsSeq(core_); s && Adoptable(core_, t.core_)) AddItem(*s, s->lastStart, t.core_);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tweener& t) {
    // lastStart stays as it is, so a later Join still goes with the last appended item.
    if (auto* s = AsSeq(core_); s && Adoptable(core_, t.core_)) AddItem(*s, std::max(0.f, at), t.core_);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSeq(core_)) {
        s->lastStart = s->length;
        s->length += std::max(0.f, seconds);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> cb) {
    if (auto* s = AsSeq(core_)) {
        s->lastStart = s->length;
        s->items.push_back({s->length, nullptr, std::move(cb), false});
    }
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> cb) {
    if (auto* s = AsSeq(core_)) {
        double start = std::max(0.f, at);
        s->items.push_back({start, nullptr, std::move(cb), false});
        // Stretches the sequence so that a callback beyond the last item is still reached.
        s->length = std::max(s->length, start);
    }
    return *this;
}

// ---- factories -------------------------------------------------------------------------

namespace {

void Register(const std::shared_ptr<Core>& core) {
    Scene* scene = Scene::Active();
    if (!scene) {
        Log::Error("Tween: no active scene; the tween will not play");
        return;
    }
    TweenSystem::For(*scene).Add(core);
}

template <class T>
Tweener MakeValue(Object* target, int objectId, std::function<T()> get, std::function<void(T)> set, T to, float seconds,
                  std::function<T(T, T)> fixEnd = {}) {
    auto core = std::make_shared<ValueCore<T>>();
    core->duration = std::max(0.f, seconds);
    // hasTarget separates a tween that never had a target, which counts as alive, from one whose
    // target is gone.
    if (target) {
        core->hasTarget = true;
        core->target = target;
        core->targetObjectId = objectId;
    }
    core->get = std::move(get);
    core->set = std::move(set);
    core->endValue = to;
    core->fixEnd = std::move(fixEnd);
    Register(core);
    return Tweener(core);
}

// Brings the turn into -180..180 and adds it to `from`, so the end may leave 0..360: from 350 to
// 10, -340 becomes 20 and the end is 370.
float ShortestEnd(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
}

// A tween of one property of a transform, read and written through its getter and setter.
template <auto Get, auto Set, class T>
Tweener OfTransform(Transform& t, T to, float seconds, std::function<T(T, T)> fixEnd = {}) {
    // The lambdas keep a raw pointer; making the game object the target lets Alive stop the tween
    // before they use a dead one.
    Transform* p = &t;
    return MakeValue<T>(
        &t.gameObject(), t.gameObject().GetInstanceID(), [p] { return (p->*Get)(); }, [p](T v) { (p->*Set)(v); }, to,
        seconds, std::move(fixEnd));
}

// A tween of one axis (0: x, 1: y) of a transform's Vec2 property; the other axis is left as it is
// at every step.
template <auto Get, auto Set>
Tweener OfTransformAxis(Transform& t, int axis, float to, float seconds) {
    Transform* p = &t;
    return MakeValue<float>(
        &t.gameObject(), t.gameObject().GetInstanceID(),
        [p, axis] {
            const Vec2 now = (p->*Get)();
            return axis == 0 ? now.x : now.y;
        },
        [p, axis](float v) {
            // Reads the vector anew at each step, so MoveX and MoveY can run together without
            // overwriting each other's axis.
            Vec2 now = (p->*Get)();
            (axis == 0 ? now.x : now.y) = v;
            (p->*Set)(now);
        },
        to, seconds);
}

}  // namespace

Tweener Tween::Move(Transform& t, Vec2 to, float s) {
    return OfTransform<&Transform::position, &Transform::SetPosition>(t, to, s);
}
Tweener Tween::MoveX(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::position, &Transform::SetPosition>(t, 0, to, s);
}
Tweener Tween::MoveY(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::position, &Transform::SetPosition>(t, 1, to, s);
}
Tweener Tween::Rotate(Transform& t, float deg, float s) {
    return OfTransform<&Transform::rotation, &Transform::SetRotation, float>(t, deg, s, ShortestEnd);
}
Tweener Tween::LocalMove(Transform& t, Vec2 to, float s) {
    return OfTransform<&Transform::localPosition, &Transform::SetLocalPosition>(t, to, s);
}
Tweener Tween::LocalMoveX(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::localPosition, &Transform::SetLocalPosition>(t, 0, to, s);
}
Tweener Tween::LocalMoveY(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::localPosition, &Transform::SetLocalPosition>(t, 1, to, s);
}
Tweener Tween::LocalRotate(Transform& t, float deg, float s) {
    return OfTransform<&Transform::localRotation, &Transform::SetLocalRotation, float>(t, deg, s, ShortestEnd);
}
Tweener Tween::Scale(Transform& t, float to, float s) { return Scale(t, Vec2{to, to}, s); }
Tweener Tween::Scale(Transform& t, Vec2 to, float s) {
    return OfTransform<&Transform::localScale, &Transform::SetLocalScale>(t, to, s);
}
Tweener Tween::ScaleX(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::localScale, &Transform::SetLocalScale>(t, 0, to, s);
}
Tweener Tween::ScaleY(Transform& t, float to, float s) {
    return OfTransformAxis<&Transform::localScale, &Transform::SetLocalScale>(t, 1, to, s);
}
Tweener Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float s, Object* link) {
    int id = 0;
    // KillTarget matches game object ids, so a component is filed under its owner's; any other
    // link keeps 0.
    if (auto* go = dynamic_cast<GameObject*>(link)) id = go->GetInstanceID();
    if (auto* c = dynamic_cast<Component*>(link)) id = c->gameObject().GetInstanceID();
    return MakeValue<float>(link, id, std::move(get), std::move(set), to, s);
}

Tweener Tween::AnchorPos(RectTransform& rect, Vec2 to, float s) {
    RectTransform* p = &rect;
    // The component itself is the target, while the id is its game object's, so that Kill can find
    // the tween.
    return MakeValue<Vec2>(
        p, p->gameObject().GetInstanceID(), [p] { return p->anchoredPosition(); },
        [p](Vec2 v) { p->SetAnchoredPosition(v); }, to, s);
}

Sequence Tween::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Registered while still empty: fill or pause it before the next tween step, or its zero
    // length completes and, by default, kills it there.
    Register(core);
    return Sequence(core);
}

int Tween::Kill(GameObject& obj, bool complete) {
    Scene* scene = Scene::Active();
    if (!scene) return 0;
    auto* sys = scene->GetSystem<TweenSystem>();
    return sys ? sys->KillTarget(obj.GetInstanceID(), complete) : 0;
}

int Tween::ActiveCount() {
    Scene* scene = Scene::Active();
    auto* sys = scene ? scene->GetSystem<TweenSystem>() : nullptr;
    return sys ? sys->activeCount() : 0;
}

// ---- system ----------------------------------------------------------------------------

TweenSystem& TweenSystem::For(Scene& scene) {
    if (auto* s = scene.GetSystem<TweenSystem>()) return *s;
    return *scene.AddSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<Core> core) {
    // Held back during the loop in AfterUpdate, so a tween made in a callback first plays on the
    // next step.
    if (updating_) added_.push_back(std::move(core));
    else tweens_.push_back(std::move(core));
}

void TweenSystem::AfterUpdate(Scene&, float dt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Paused and finished ones (a kept sequence waiting for its restart) have nothing to do.
        const Core& peek = *tweens_[i];
        if (peek.killed || peek.inSequence || peek.paused || peek.complete) continue;
        auto core = tweens_[i];  // a copy: callbacks may kill it
        core->Update(core->unscaled ? Time::UnscaledDeltaTime() : dt);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<Core>& c) { return c->killed || c->inSequence; });
    for (auto& c : added_) tweens_.push_back(std::move(c));
    added_.clear();
}

// Matches free-standing tweens by game object id. Sequences have no target and their children are
// skipped, so neither is killed here.
int TweenSystem::KillTarget(int id, bool complete) {
    int n = 0;
    auto killOne = [&](const std::shared_ptr<Core>& c) {
        if (c->killed || c->inSequence || !c->hasTarget || c->targetObjectId != id) return;
        if (complete && c->Alive()) {
            c->JumpToEnd();
            if (!c->killed) c->Complete(true);
        }
        c->killed = true;
        ++n;
    };
    // Passes a copy and walks by index, because a callback run by killOne may add tweens and move
    // the vector's storage.
    for (size_t i = 0; i < tweens_.size(); ++i) killOne(std::shared_ptr<Core>(tweens_[i]));
    for (size_t i = 0; i < added_.size(); ++i) killOne(std::shared_ptr<Core>(added_[i]));
    return n;
}

// Paused tweens and kept completed ones count too.
int TweenSystem::activeCount() const {
    int n = 0;
    for (auto& c : tweens_)
        if (!c->killed && !c->inSequence) ++n;
    for (auto& c : added_)
        if (!c->killed && !c->inSequence) ++n;
    return n;
}

}  // namespace eng
