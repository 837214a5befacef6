#pragma once
// Game-wide set-up: registers the game's component types (Door_D, Chair_C, ...) with the
// template registry and names the physics layers. Call once at start, after the engine's.
namespace eng {
class App;
class Renderer;
}  // namespace eng

namespace game {
void RegisterGameComponents();
/// The paused screen (window without focus): the engine's veil with the game's word on it.
void InstallPausedScreen(eng::Renderer& renderer, const eng::App& app);
}  // namespace game
