#pragma once
// The engine parts the match code uses, by the names it writes: the animator with bool
// parameters and state behaviours, particle bursts, filled interface images, text labels, and
// the keyboard (arrows and WASD on desktop, the monsters' A key).
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace parts {
using Animator = eng::Animator;
using ParticleSystem = eng::ParticleSystem;
using FillImage = eng::Image;
using Text = eng::Text;
using Key = eng::Key;
/// The keyboard of this frame (the active scene's input).
struct Keys {
    static bool GetKey(Key k) { return eng::Input::GetKey(k); }
    static bool GetKeyDown(Key k) { return eng::Input::GetKeyDown(k); }
};
}  // namespace parts
