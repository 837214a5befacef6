/*
 * Holds one current state, Idle at first; ChangeState replaces it without checking which state
 * came before.
 */
#pragma once
// A small state holder.
#include <cstdint>

class StateMachine {
public:
    enum class State : int32_t { Idle = 0, Walking = 1, Running = 2, Jumping = 3 };

    void ChangeState(State newState) { currentState = newState; }
    State GetCurrentState() const { return currentState; }

private:
    State currentState = State::Idle;
};
