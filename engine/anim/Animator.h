#pragma once
// Animator: bool parameters choose a state; a state is a sequence of sprite frames that the
// Animator shows through the SpriteRenderer on its own object, or hands to `frameSink` when
// the object has none (an interface image: the UI toolkit sits above this layer).
//
/// Animation sets are JSON files in the asset store (kind AnimationSet, e.g. "Anim/Role1"):
///   {"parameters": ["Role1", ...],
///    "states": [{"name": "Role1", "when": "Role1", "frames": ["Img/R1_0", "Img/R1_1"],
///                "fps": 6, "loop": true}, ...],
///    "default": "Role1"}
/// Each LateUpdate the first state in list order whose `when` parameter is true wins, else
/// the default state. Entering a state restarts it at frame 0 and tells the state behaviours.
///
/// Template data: {"type": "Animator", "controller": "Anim/Role1", "parameters": {"Role1": true},
///                 "speed": 1}
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace eng {

class Animator;
class SpriteRenderer;

struct AnimationSet {
    struct State {
        std::string name, when;
        int whenParameter = -1;  ///< `when`'s index in parameters, -1 without one (looked up once)
        std::vector<std::shared_ptr<Sprite>> frames;
        float fps = 6;
        bool loop = true;
    };
    std::vector<std::string> parameters;
    std::vector<State> states;
    int defaultState = 0;

    /// nullptr (and a log line) for a malformed document. Missing frame sprites log and are skipped.
    static std::shared_ptr<AnimationSet> Parse(const nlohmann::json& doc, std::string_view name);
    int Find(std::string_view state) const;
};

/// Told when its Animator enters or leaves a state.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator&, const std::string& /*state*/) {}
};

class Animator : public Component {
public:
    float speed = 1;
    /// Takes each frame shown when the object has no SpriteRenderer.
    std::function<void(const std::shared_ptr<Sprite>&)> frameSink;

    /// Loads an animation set from the asset store; false (and a log line) when missing.
    bool SetController(std::string_view path);
    void SetAnimationSet(std::shared_ptr<AnimationSet> set);
    const std::shared_ptr<AnimationSet>& animationSet() const { return set_; }

    /// Unknown names log a line and are ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// Behaviours for one state (`state` empty: every state). Called in the order added.
    void AddBehaviour(std::shared_ptr<StateBehaviour> b, std::string state = "");

    /// The current state's name ("" before the first evaluation or without a set).
    std::string currentState() const;
    int currentFrame() const { return frame_; }
    /// Chooses the state now (as LateUpdate does) and shows its frame (in a scene nobody sees,
    /// only the state: behaviours are told as always, no frame is shown or counted).
    void Evaluate();

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Start() override { Evaluate(); }
    void LateUpdate() override;

private:
    void ChooseState();
    void Enter(int state);
    void ShowFrame();
    std::shared_ptr<AnimationSet> set_;
    std::vector<char> values_;
    struct Bound {
        std::shared_ptr<StateBehaviour> b;
        std::string state;
    };
    std::vector<Bound> behaviours_;
    int state_ = -1;
    int frame_ = 0;
    float time_ = 0;
};

/// Teaches the asset store the AnimationSet kind (.json). RegisterEngineComponents calls it.
void RegisterAnimAssetKinds();

}  // namespace eng
