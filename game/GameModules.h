#pragma once
// Game-wide set-up: registers the game's component types (Door_D, Chair_C, ...) with the
// template registry and names the physics layers. Call once at start, after the engine's.
namespace game {
void RegisterGameComponents();
}
