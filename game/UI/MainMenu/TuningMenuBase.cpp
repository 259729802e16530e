/*
 * Gives the tuning menus shared access to the garage screen, the hovered car and its saved record,
 * along with common handling of buttons, prices and payments. The car's parts are all reached
 * through Car, so a missing car becomes a null result that callers test. Purchases and videos
 * answer through callbacks, which are dropped once the menu is gone. The garage's action buttons
 * are shared between menus, so a menu claims one with TakeOver before using it.
 */
#include "UI/MainMenu/TuningMenuBase.h"

#include <cctype>

#include "Car/CarBehaviour.h"
#include "Core/CurrencyTransaction.h"
#include "MainMenu/GarageManager.h"
#include "Native/ADSManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"
#include "engine/ui/RectTransform.h"

void TuningMenuBase::OnMenuShow() {
    isOpen = true;
    if (auto& tabs = Garage().changeGarageButtonsParent) tabs->SetActive(!hideChangeGarageButtons);
}

void TuningMenuBase::OnMenuClose() {
    isOpen = false;
}

GarageScreen& TuningMenuBase::Garage() {
    // The screen is dereferenced directly, so the menu methods that use it need a GarageScreen
    // instance to exist.
    return *GarageScreen::Instance();
}

const SaveSystemExtensions::CarPtr& TuningMenuBase::Record() {
    return Garage().hoveredCarSavedData;
}

std::string TuningMenuBase::RecordId() {
    const auto& record = Record();
    return record && record->Id() ? *record->Id() : std::string();
}

::CarBehaviour* TuningMenuBase::Car() {
    auto* garage = GarageManager::Instance();
    // Null when there is no garage or no hovered car; Applier, Controller and Info pass that null
    // on.
    return garage && garage->currentHoveredCar ? garage->currentHoveredCar->CarBehaviour() : nullptr;
}

::CarCustomizationApplier* TuningMenuBase::Applier() {
    ::CarBehaviour* car = Car();
    return car ? car->CarCustomizationApplier() : nullptr;
}

VehicleController* TuningMenuBase::Controller() {
    ::CarBehaviour* car = Car();
    return car ? car->CarController() : nullptr;
}

const CarInfo* TuningMenuBase::Info() {
    ::CarBehaviour* car = Car();
    return car ? car->carInfo.get() : nullptr;
}

Cost TuningMenuBase::CustomizationPrice(const std::string& key) {
    return RemoteData::Instance().CustomizationPrices()[key];
}

std::string TuningMenuBase::PartPriceKey(const std::string& partId) {
    std::string key = partId;
    for (size_t i = 0; i < key.size(); ++i) {
        // toupper and tolower are undefined for negative values, which a plain char may hold. As
        // an example, the id FRONT_bumper becomes Front_bumper.
        const auto c = static_cast<unsigned char>(key[i]);
        key[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return key;
}

void TuningMenuBase::MoveActionButtons(engine::Vector2 offset) {
    const auto& buy = Garage().buyButton;
    // Moves the buy button's parent, so everything in that row shifts together.
    engine::Transform* row = buy ? buy->transform().parent() : nullptr;
    if (!row) return;
    auto& rect = engine::ui::RectTransform::Of(row->gameObject());
    // The offset adds to the present position: two calls with 50 move the row by 100, and a call
    // with -50 takes one of them back.
    rect.SetAnchoredPosition(rect.anchoredPosition() + offset);
}

void TuningMenuBase::ShowPartButtons(bool owned, bool active, const std::optional<Cost>& cost,
                                     bool withVideo) {
    GarageScreen& garage = Garage();
    auto show = [](const auto& ref, bool on) {
        if (ref) ref->gameObject().SetActive(on);
    };
    // Owned and unowned parts show opposite buttons: an owned part gets select, and an unowned one
    // gets buy, plus the video button if withVideo is set.
    garage.SetActiveBuyButton(!owned);
    show(garage.watchAdButton, !owned && withVideo);
    show(garage.selectButton, owned);
    if (owned) {
        // The part in use shows "selected" and cannot be pressed again.
        if (garage.selectButton) garage.selectButton->SetInteractable(!active);
        if (garage.selectButtonText)
            garage.selectButtonText->SetText(active ? MenuHelpers::Localized("selected")
                                                    : MenuHelpers::Localized("select"));
    } else {
        garage.SetBuyButtonUI(cost, false, false);
    }
}

void TuningMenuBase::HidePartButtons(bool withRemove) {
    GarageScreen& garage = Garage();
    garage.SetActiveBuyButton(false);
    if (garage.watchAdButton) garage.watchAdButton->gameObject().SetActive(false);
    if (garage.selectButton) garage.selectButton->gameObject().SetActive(false);
    // Without withRemove the remove button keeps its present state, shown or hidden.
    if (withRemove && garage.removeButton) garage.removeButton->gameObject().SetActive(false);
}

void TuningMenuBase::SendPurchase(const Cost& cost, std::function<void(bool)> onAnswer) {
    // The answer may arrive after the menu is destroyed. Handlers often capture the menu's plain
    // pointer, so they run only while this Ref still holds.
    engine::Ref<TuningMenuBase> self(this);
    CurrencyTransaction::Instance()->SendPurchaseRequest(cost, [self, onAnswer](bool isSuccess) {
        if (self) onAnswer(isSuccess);
    });
}

void TuningMenuBase::WatchVideo(std::function<void()> onEarned) {
    engine::Ref<TuningMenuBase> self(this);
    ADSManager::Instance()->ShowRewarded([self, onEarned](bool isRewarded) {
        // The failure notice does not need the menu, so it is shown even if the menu has gone; the
        // reward handler is not run then.
        if (!isRewarded) {
            MenuHelpers::Notify("couldNotGetReward");
            return;
        }
        if (self) onEarned();
    });
}

void TuningMenuBase::TakeOver(engine::Event<>& buttonActions, std::function<void()> handler) {
    // Clears the handlers of whichever menu used the button before, so that one press does not act
    // for two menus.
    buttonActions.Clear();
    engine::Ref<TuningMenuBase> self(this);
    buttonActions.Add(this, [self, handler] {
        if (self) handler();
    });
}
