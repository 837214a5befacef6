#pragma once
// NPCOperation: what the match needs of an AI rival before the rivals themselves are in: its
// purse (fed by its bed) and its death (when a monster reaches its bed). The rivals' component
// derives from it.
class Chair_C;

class NPCOperation {
public:
    virtual ~NPCOperation() = default;
    int Money = 0;
    int Power = 0;
    /// The rival drops out of the match.
    virtual void OnDie() = 0;
    /// The rival's bed (nullptr before it lay down).
    virtual Chair_C* RivalChair() const = 0;
};
