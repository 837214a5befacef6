#pragma once
// Where the match state meets the building components of the match. DataCenter does not
// know the building classes: it finds them through these small interfaces, which the
// components implement (a floor tile is an eng::Component that is also an IFloorPort).
#include "engine/scene/Component.h"

class OtherBuildData;

/// A buildable floor tile of a room (Floor_F).
class IFloorPort {
public:
    virtual ~IFloorPort() = default;
    /// True when something stands on the tile or the tile is broken: nothing more can go there.
    virtual bool GetExistBuild() const = 0;
    /// The tile as a component (for handing it to the building placed on it).
    virtual eng::Component* FloorComponent() = 0;
};

/// A special building placed on a floor tile (OtherBuild_obj on the "otherBuild_obj" template).
class IOtherBuildPort {
public:
    virtual ~IOtherBuildPort() = default;
    virtual void InitOther(OtherBuildData* data, IFloorPort* floor) = 0;
};
