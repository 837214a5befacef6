#pragma once
// Engine-wide set-up: registers the engine's own component types with the template
// registry (SpriteRenderer, colliders, UI widgets ...). Call once before loading templates.
namespace eng {
void RegisterEngineComponents();
}
