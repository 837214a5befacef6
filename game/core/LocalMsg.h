#pragma once
// The bus's message ids, and the table below of what each one carries (BusPayload). The table is
// checked where a message is listened to and where it is sent (MessageManager.h): a handler or a
// payload of another kind does not compile.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/scene/Math.h"

class RoleSkinData;

enum class LocalMsg : int32_t {
    None = 0,
    PlayerSit = 1,
    MonsterDie = 2,
    GameOver = 3,
    ChangeMoney = 4,
    ChangePower = 5,
    ShowTipsText = 6,
    ShowTipsText2 = 7,
    DoorDie = 8,
    AddGameRound = 9,
    BuildToWeather = 10,
    OpenSystem = 11,
    NPCDie = 12,
    NPCHeadClose = 13,
    OnShowSelect = 14,
    SelectRole = 15,
    UsingShield = 16,
    UnderSpeedMonster = 17,
    CreatRandomBuild = 18,
    DoorBloodAdd = 19,
    DoorIsFiring = 20,
    MoreMoney = 21,
    MonsterNotic = 22,
    AtkToMore = 23,
    RefreshMainPanel = 24,
    CloseSound = 25,
    FixDoor = 26,
    PlayerOccupy = 27,
    ShowGiftVideo = 28,
    LookPropView = 29,
    BuyForSpecialShop = 30,
    PayShort = 31,
};

/// The payload of ids that carry nothing (AddGameRound, OpenSystem, ...): listeners ignore it.
struct MsgNone {
    bool operator==(const MsgNone&) const = default;
};

/// What each message carries: the handler's parameter types, in order (without const and &).
template <LocalMsg>
struct BusPayload {
    using type = void;  // LocalMsg::None: never sent
};
template <class... A>
struct Carries {
    using type = std::tuple<A...>;
};
// clang-format off
template <> struct BusPayload<LocalMsg::PlayerSit> : Carries<int> {};          // hash of the bed object the player lay down on
template <> struct BusPayload<LocalMsg::MonsterDie> : Carries<int> {};         // the dying monster's selfHash
template <> struct BusPayload<LocalMsg::GameOver> : Carries<bool> {};          // true when the player has won
template <> struct BusPayload<LocalMsg::ChangeMoney> : Carries<int> {};        // the match's new coin total
template <> struct BusPayload<LocalMsg::ChangePower> : Carries<int> {};        // the match's new power total
template <> struct BusPayload<LocalMsg::ShowTipsText> : Carries<std::string> {};
template <> struct BusPayload<LocalMsg::ShowTipsText2> : Carries<std::string, eng::Color> {};
template <> struct BusPayload<LocalMsg::DoorDie> : Carries<int> {};            // doorId
template <> struct BusPayload<LocalMsg::AddGameRound> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::BuildToWeather> : Carries<int> {};     // id of a floor tile hit by the earthquake
template <> struct BusPayload<LocalMsg::OpenSystem> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::NPCDie> : Carries<int> {};             // the rival's singleID
template <> struct BusPayload<LocalMsg::NPCHeadClose> : Carries<int> {};       // the rival's NpcHeadIndex
template <> struct BusPayload<LocalMsg::OnShowSelect> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::SelectRole> : Carries<RoleSkinData*> {};
template <> struct BusPayload<LocalMsg::UsingShield> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::UnderSpeedMonster> : Carries<float> {}; // speed factor (0.5f)
template <> struct BusPayload<LocalMsg::CreatRandomBuild> : Carries<int> {};   // kind of random building, 0..7
template <> struct BusPayload<LocalMsg::DoorBloodAdd> : Carries<int> {};       // amount
template <> struct BusPayload<LocalMsg::DoorIsFiring> : Carries<int> {};       // amount
template <> struct BusPayload<LocalMsg::MoreMoney> : Carries<int> {};          // amount
template <> struct BusPayload<LocalMsg::MonsterNotic> : Carries<int> {};       // amount
template <> struct BusPayload<LocalMsg::AtkToMore> : Carries<int> {};          // amount
template <> struct BusPayload<LocalMsg::RefreshMainPanel> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::CloseSound> : Carries<bool> {};        // true switches sound off
template <> struct BusPayload<LocalMsg::FixDoor> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::PlayerOccupy> : Carries<int> {};       // cityID of the room the player took
template <> struct BusPayload<LocalMsg::ShowGiftVideo> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::LookPropView> : Carries<std::function<void()>, int> {};  // the grant, prop index
template <> struct BusPayload<LocalMsg::BuyForSpecialShop> : Carries<MsgNone> {};
template <> struct BusPayload<LocalMsg::PayShort> : Carries<int> {};           // what a purchase lacked: 1 coins, 2 power, 3 both
// clang-format on

namespace bus_table {

inline constexpr int kLastId = static_cast<int>(LocalMsg::PayShort);

template <class Payload, int... I>
constexpr bool FitsOneOf(LocalMsg m, std::integer_sequence<int, I...>) {
    return (
        (static_cast<int>(m) == I && std::is_same_v<typename BusPayload<static_cast<LocalMsg>(I)>::type, Payload>) ||
        ...);
}
/// True when message `m` carries `Payload` (a std::tuple of the handler's parameter types).
template <class Payload>
constexpr bool Fits(LocalMsg m) {
    return FitsOneOf<Payload>(m, std::make_integer_sequence<int, kLastId + 1>{});
}

template <int... I>
constexpr bool AllListed(std::integer_sequence<int, I...>) {
    return (!std::is_void_v<typename BusPayload<static_cast<LocalMsg>(I + 1)>::type> && ...);
}
static_assert(AllListed(std::make_integer_sequence<int, kLastId>{}), "every message id has a row in the table");

}  // namespace bus_table
