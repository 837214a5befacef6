#pragma once
// The physics layers of a match and which of them collide: way tiles only answer queries;
// monsters pass through each other and through the characters.
namespace Role {
void SetupMatchLayers();
/// Taps reach only the player's things in the world: the tiles of the player's room ("Floor")
/// and its door, bed and gifts ("Touch"); walls, way tiles and other rooms' objects are not
/// picked, so a tap lands on the tile under the finger. For the active scene.
void SetupMatchTaps();
}  // namespace Role
