#pragma once
// Offer: one entry of the build menu as the building it acts on describes it - its labels and
// icon, its prices and how they are charged (or that it is free), a sale beside it, and what
// the purchase does. Buildings return the offers they have now (Floor_F, Door_D, Chair_C,
// OtherBuild_obj: Offers()); the build menu lays out whatever it is given, and the rivals and
// the autopilot read the same prices, so each price rule is written once (game/builds/OfferRules.h).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/builds/BuildKinds.h"

class OtherBuildData;

struct Offer {
    using Action = std::function<void()>;
    enum class Charge {
        Coins,          ///< the coin price only (a build: its power price is shown, not charged)
        CoinsAndPower,  ///< both prices (a paid upgrade)
        Power,          ///< the power price only (a tile repair)
        Advert,         ///< free for an advert: the video badge stands for the prices
        Free,           ///< free at once (the door's full repair): the badge says what it does
    };
    /// A sale beside the purchase (a turret's or a generator's): gives `refund` coins back.
    struct Sale {
        float refund = 0;
        std::string_view kind;  ///< the event line's word ("turret")
        Action sell;
    };

    std::string name, levelLine, des;
    bool showDetails = true;  ///< the level line and the description are shown
    std::string icon;         ///< picture name under Img/
    float iconScale = 0;      ///< the icon's size factor (0: the template's size)
    int money = 0, power = 0;
    Charge charge = Charge::CoinsAndPower;
    std::string badgeText;  ///< the video badge's words ("": the template's)
    std::optional<Sale> sale;
    Action action;                      ///< what the purchase does once paid
    bool closesMenu = true;             ///< false: the action closes the menu itself
    bool collectCard = false;           ///< shown on a random building's collect card; `action` removes it
    OtherBuildData* collect = nullptr;  ///< that card's building row
    std::optional<BuildKind> builds;    ///< a build entry: the kind it puts on the tile

    /// A paid offer (not an advert, not free).
    bool Paid() const { return charge != Charge::Advert && charge != Charge::Free; }
    /// What a rival pays for the same, in coins only (a repair's power price in coins).
    int RivalCoins() const { return charge == Charge::Power ? power : money; }
};
