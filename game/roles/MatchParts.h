#pragma once
// Stand-ins for engine parts the match uses that are still on their way (the animator with
// bool parameters, particle bursts, filled interface images, text labels, and keyboard keys).
// They hold just the state the match code reads and writes, under the toolkit's names, so that
// switching to the real parts is a change of the aliases at the end of this file.
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace matchstandin {

/// Animator: bool parameters, and a hook that state behaviours use when a state is entered.
class Animator : public eng::Component {
public:
    void SetBool(const std::string& name, bool value) { params_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = params_.find(name);
        return it != params_.end() && it->second;
    }
    /// The animator plays its attack state at once, so a state entered while a flag is set
    /// runs its behaviour in the same frame (the monsters' Monster behaviour clears "Atk1").
    std::function<void(Animator&)> onStateEnter;

private:
    void Update() override {
        if (onStateEnter && GetBool("Atk1")) onStateEnter(*this);
    }
    std::map<std::string, bool> params_;
};

/// A particle burst: counts its plays.
class ParticleSystem : public eng::Component {
public:
    void Play() {
        playing = true;
        ++plays;
    }
    void Stop() { playing = false; }
    bool playing = false;
    int plays = 0;
    std::string mainTexture;  ///< the renderer material's main texture (the number burst)
};

/// A filled interface image.
class Image : public eng::Component {
public:
    float fillAmount = 1;
};

/// A text label.
class Text : public eng::Component {
public:
    std::string text;
};

/// Keys the match reads (the monsters' A key, the arrows and WASD on desktop).
enum class Key { A, D, S, W, Up, Down, Left, Right };

/// The keyboard of this frame. Until the input module is in, tests and scripts drive it.
struct Keys {
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    /// Sets a key's held state; a key that goes from up to held is "down" until EndFrame.
    static void Set(Key k, bool held);
    static void EndFrame();
    static void Reset();
};

}  // namespace matchstandin

namespace parts {
using Animator = matchstandin::Animator;
using ParticleSystem = matchstandin::ParticleSystem;
using FillImage = matchstandin::Image;
using Text = matchstandin::Text;
using Key = matchstandin::Key;
using Keys = matchstandin::Keys;
}  // namespace parts
