#pragma once
// The small shapes buildings and characters meet through, so a monster's blow, a health bar's
// end and a building's sound need not know the concrete classes on the other side.
namespace Role {
class RoleBlood;
}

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

/// Something that takes hits: a health bar, and a door (its blows go on to its bar).
class IHurtPort {
public:
    virtual ~IHurtPort() = default;
    /// True when the hit took the last of the health.
    virtual bool OnHurt(int attack) = 0;
    virtual void OnDie() = 0;
};

/// The owner of a health bar (a monster, a door): told when the bar runs out.
class IHealthOwner {
public:
    virtual ~IHealthOwner() = default;
    /// The last of the health went; `bar` is the bar itself (the owner decides what becomes of it).
    virtual void OnHealthGone(Role::RoleBlood& bar) = 0;
};

/// A building a monster wrecks with one blow (turret, generator, random building).
class IWreckPort {
public:
    virtual ~IWreckPort() = default;
    /// A monster that runs into it stops to wreck it (its kind says so).
    virtual bool Wreckable() const = 0;
    /// Already wrecked, sold or collected.
    virtual bool IsWrecked() const = 0;
    virtual void Wreck() = 0;
};
