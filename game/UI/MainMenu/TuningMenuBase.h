#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Cost.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

class CarBehaviour;
class CarCustomizationApplier;
class CarInfo;
class GarageScreen;
class VehicleController;

// Base of the garage's tuning menus. The garage screen opens and closes them; a menu previews its
// choices on the garage car at once and changes the car's saved record in memory only.
class TuningMenuBase : public engine::Component {
public:
    // Open between OnMenuShow and OnMenuClose.
    bool isOpen = false;
    // Authored: the garage tabs are hidden while this menu is open.
    bool hideChangeGarageButtons = false;

    // Marks the menu open and shows or hides the garage tabs; every menu's own OnMenuShow calls it first.
    virtual void OnMenuShow();
    virtual void OnMenuClose();
    // The back button reached the menu, before the garage screen closes it.
    virtual void OnClickedBackButton() {}

    // The price of a wheel set or spoiler by its id (see PartPriceKey); throws when the price table
    // lacks it.
    static Cost PartCost(const std::string& partId) { return CustomizationPrice(PartPriceKey(partId)); }

protected:
    // The garage screen; throws "Window Not Found: GarageScreen" when the scene has none.
    static GarageScreen& Garage();
    // The saved record of the car being tuned (the garage screen's).
    static const SaveSystemExtensions::CarPtr& Record();
    // The car being tuned and its parts; none when the garage shows no car.
    static ::CarBehaviour* Car();
    static ::CarCustomizationApplier* Applier();
    static VehicleController* Controller();
    static const CarInfo* Info();
    // The record's car id; "" without a record.
    static std::string RecordId();
    // A tuning price from the game data; throws the table's key-not-found error for a missing key.
    static Cost CustomizationPrice(const std::string& key);
    // The price key of a part: its id with the first letter in upper case and the rest in lower
    // case ("wheel0" gives "Wheel0").
    static std::string PartPriceKey(const std::string& partId);

    // The garage screen's row of action buttons (the buy button's parent) moved by the offset.
    static void MoveActionButtons(engine::Vector2 offset);
    // The action buttons for a part under the cursor: an owned one can be selected ("selected" and
    // not interactable when it is the active one); one not owned can be bought at its cost, and
    // watched for when withVideo.
    static void ShowPartButtons(bool owned, bool active, const std::optional<Cost>& cost, bool withVideo);
    static void HidePartButtons(bool withRemove);

    // Clears one of the garage screen's button lists and puts this menu's handler in it.
    void TakeOver(engine::Event<>& buttonActions, std::function<void()> handler);
    // Asks the player to pay through the confirmation popup; the answer reaches `onAnswer` while
    // this menu still exists.
    void SendPurchase(const Cost& cost, std::function<void(bool)> onAnswer);
    // Shows a rewarded video: `onEarned` runs once it was watched to the end (while this menu still
    // exists); otherwise the notice "couldNotGetReward" is shown.
    void WatchVideo(std::function<void()> onEarned);
};
