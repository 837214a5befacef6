#pragma once
// The three small shapes shared by buildings, mortal things and damageable things.
// All calls in the game go to the concrete classes; these only fix the operations.

/// A building that plays its sound when placed (turret, generator, random building).
class IBuildPort {
public:
    virtual ~IBuildPort() = default;
    virtual void CreatMusic() = 0;
};

/// Something that can die (the player character).
class IDiePort {
public:
    virtual ~IDiePort() = default;
    virtual void OnDie() = 0;
};

/// Something that takes hits (a health bar).
class IHurtPort {
public:
    virtual ~IHurtPort() = default;
    /// True when the hit took the last of the health.
    virtual bool OnHurt(int attack) = 0;
    virtual void OnDie() = 0;
};
