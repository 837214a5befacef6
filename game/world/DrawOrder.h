#pragma once
// The world's draw orders (SpriteRenderer / ParticleSystem "sortingOrder"), back to front, on the
// one sorting layer the match uses. Templates in assets/ write these numbers; a test checks that
// every shipped template uses a value from this list, so a new picture finds its place here.
namespace DrawOrder {

constexpr int kTiles = 0;       ///< the baked tile map (MapTile)
constexpr int kFloor = 1;       ///< room floor tiles
constexpr int kCrack = 2;       ///< cracks in floors, walls and streets
constexpr int kBed = 3;         ///< beds and bed spots
constexpr int kDoor = 4;        ///< doors
constexpr int kMarker = 5;      ///< spawn markers, the floor selection
constexpr int kEffect = 6;      ///< damage marks, shield, fire, sparks
constexpr int kCharacter = 40;  ///< the player and the rivals
constexpr int kMonster = 45;
constexpr int kMonsterPart = 46;  ///< what a monster wears over its body
constexpr int kPayout = 50;       ///< the bed's coins and "+N": over the sleeper lying on it
constexpr int kGift = 60;         ///< gifts falling onto the map

constexpr int kAll[] = {kTiles, kFloor, kCrack, kBed, kDoor, kMarker, kEffect,
                        kCharacter, kMonster, kMonsterPart, kPayout, kGift};

}  // namespace DrawOrder
