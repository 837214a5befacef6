#pragma once
// The physics layers of a match and which of them collide: way tiles only answer queries;
// monsters pass through each other and through the characters.
namespace Role {
void SetupMatchLayers();
}
