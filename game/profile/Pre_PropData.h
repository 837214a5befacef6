#pragma once
// Pre_PropData: the seven pre-game prop slots bought in the special shop. Slot i is entry i of
// each list. At match start EnterGame turns every bought slot into a bus message and then
// empties the slots: a prop bought once works for one match.
#include <functional>
#include <vector>

/// The bus messages the prop slots send (named as on the message bus).
enum class PropMsg { DoorBloodAdd, DoorIsFiring, MonsterNotic, AtkToMore, MoreMoney, None, CreatRandomBuild };

class Pre_PropData {
public:
    Pre_PropData();
    /// Clears every flag and number; the messages stay.
    void Reset();

    std::vector<bool> bool_list;    ///< bought
    std::vector<int> num_list;      ///< strength (slot 5: the slot the box chose)
    std::vector<PropMsg> msg_list;  ///< message sent for the slot
};

using PropSender = std::function<void(PropMsg, int)>;

/// Sends every bought slot, in slot order, as a one-int message: slot 5 (the box) sends the
/// message of the slot it chose with that slot's number. Then resets the table.
void EnterGame(Pre_PropData& props, const PropSender& send);

/// Puts one prop message on the bus.
void SendPropMessage(PropMsg msg, int value);
