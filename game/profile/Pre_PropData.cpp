/*
 * Holds the prop slots and, at match start, sends a message for each bought one before clearing
 * them all.
 */
#include "game/profile/Pre_PropData.h"

#include <algorithm>

#include "engine/platform/Log.h"

// Slot 5 has no message of its own, because EnterGame borrows that of the slot the box chose.
Pre_PropData::Pre_PropData()
    : bool_list(7, false),
      num_list(7, 0), msg_list{PropMsg::DoorBloodAdd,    PropMsg::DoorIsFiring, PropMsg::MonsterNotic,
                               PropMsg::AtkToMore,       PropMsg::MoreMoney,    PropMsg::None,
                               PropMsg::CreatRandomBuild} {}

void Pre_PropData::Reset() {
    for (size_t i = 0; i < 7 && i < bool_list.size() && i < num_list.size(); ++i) {
        bool_list[i] = false;
        num_list[i] = 0;
    }
}

void EnterGame(Pre_PropData& props, const PropSender& send) {
    const int n = static_cast<int>(props.bool_list.size());
    const int lists = static_cast<int>(std::min(props.num_list.size(), props.msg_list.size()));
    for (int index = 0; index < n; ++index) {
        if (!props.bool_list[static_cast<size_t>(index)]) continue;
        int k = index;
        // With num_list[5] at 2, the box sends MonsterNotic with num_list[2], whether or not slot
        // 2 was bought; if it was, the message goes out twice.
        if (index == 5) {
            k = index < lists ? props.num_list[5] : -1;
            // The box only ever picks one of the five plain props.
            if (k < 0 || k > 4) {
                eng::Log::Error("道具盒子的选择无效: {}", k);  // "invalid choice in the prop box: {}"
                continue;
            }
        }
        if (k >= lists) continue;
        send(props.msg_list[static_cast<size_t>(k)], props.num_list[static_cast<size_t>(k)]);
    }
    // Runs even when a slot was skipped, so an invalid box choice is used up too.
    props.Reset();
}
