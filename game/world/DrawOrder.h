#pragma once
// The world's draw orders (SpriteRenderer / ParticleSystem "sortingOrder"), back to front, on the
// one sorting layer the match uses. Templates in assets/ write these numbers; a test checks that
// every shipped template uses a value from this list, so a new picture finds its place here.
namespace draw_order {

constexpr int kTiles = 0;       ///< the baked tile map (MapTile)
constexpr int kFloor = 1;       ///< room floor tiles
constexpr int kCrack = 2;       ///< cracks in floors, walls and streets
constexpr int kBed = 3;         ///< beds and bed spots
constexpr int kDoor = 4;        ///< doors
constexpr int kMarker = 5;      ///< spawn markers, the floor selection
constexpr int kEffect = 6;      ///< shield, fire, sparks
constexpr int kBuilding = 35;   ///< turrets and generators: over the beds, under the characters
constexpr int kSelection = 38;  ///< the floor selection marker, over the building it selects
constexpr int kCharacter = 40;  ///< the player and the rivals
constexpr int kMonster = 45;
constexpr int kMonsterPart = 46;  ///< what a monster wears over its body
constexpr int kPayout = 50;       ///< the bed's coins, a generator's power and "+N": over the sleeper lying on it
constexpr int kShot = 52;         ///< bullets, their hits and the muzzle flashes: over the monsters
constexpr int kDamageMark = 55;   ///< a floor tile's damage marker, over the stopped building it marks
constexpr int kGift = 60;         ///< gifts falling onto the map

constexpr int kAll[] = {kTiles,     kFloor,     kCrack,   kBed,         kDoor,   kMarker, kEffect,     kBuilding,
                        kSelection, kCharacter, kMonster, kMonsterPart, kPayout, kShot,   kDamageMark, kGift};

}  // namespace draw_order
