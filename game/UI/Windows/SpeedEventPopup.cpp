/*
 * Plays the outcome of a speed check as a chain of tweens, most steps starting when an earlier one
 * completes. A speed event reaches OpenSpeedcheckPopup, which writes the car's current speed and
 * fades the speed panel in; on completion the chain splits into the reward with its flying icons
 * or ShowFailure. Either way ScheduleClose then arms the timer that runs CloseSpeedPanel, which
 * also resets the panels for the next event. Tween callbacks hold a Ref to the popup and test it
 * first, because they run later, when the popup may be gone.
 */
#include "UI/Windows/SpeedEventPopup.h"

#include <cmath>
#include <random>

#include "Car/VehicleController.h"
#include "Game/InGameEventManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "Utilities/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleSettings.h"

namespace {
using engine::tween::Ease;

std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

engine::ui::CanvasGroup* GroupOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void ShowChild0(engine::Transform& own, bool show) {
    if (own.childCount() > 0) own.GetChild(0)->gameObject().SetActive(show);
}

// Halves to the even neighbour.
int Round(double value) {
    // nearbyint follows the current rounding mode, to nearest even unless changed: 62.5 gives 62
    // and 63.5 gives 64.
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

std::string SpeedEventPopup::SpeedLine(const std::string& label, float kmh) {
    const bool miles = engine::VehicleSettings::Instance().units == engine::VehicleSettings::Units::MPH;
    // Widened to double before the product, so rounding happens once, at the end: 102 km/h gives
    // 63.24 and is shown as 63 MPH.
    const double shown = miles ? static_cast<double>(kmh) * 0.62 : static_cast<double>(kmh);
    return label + ": " + std::to_string(Round(shown)) + (miles ? " MPH" : " KPH");
}

void SpeedEventPopup::OpenSpeedcheckPopup(float requiredSpeed, bool isSuccessed, int rewardMoney) {
    // Also undoes the previous failure, which leaves the text red. A failed check starts white, as
    // ShowFailure brings in the red line later.
    if (speedText) speedText->SetColor(isSuccessed ? kGreen : kWhite);
    ShowChild0(transform(), true);
    // Stays 0 when there is no hub, local car or controller; the popup still opens.
    float speed = 0;
    if (auto* hub = InGameManager::Instance())
        if (hub->localVehicleBehaviour && hub->localVehicleBehaviour->CarController())
            speed = hub->localVehicleBehaviour->CarController()->speed;
    if (speedText) {
        speedText->SetText(SpeedLine(Localized("capturedSpeed"), speed));
        auto& rect = engine::ui::RectTransform::Of(speedText->gameObject());
        // Only y is reset, since ShowFailure moves the text vertically; x keeps its layout value.
        rect.SetAnchoredPosition({rect.anchoredPosition().x, 0});
    }
    if (beFasterPanel) beFasterPanel->gameObject().SetActive(false);
    if (rewardPanel) rewardPanel->SetActive(false);
    if (speedPanel) speedPanel->SetActive(true);
    engine::ui::CanvasGroup* speedGroup = GroupOf(speedPanel);
    if (!speedGroup) return;
    engine::Ref<SpeedEventPopup> self(this);
    engine::tween::Fade(*speedGroup, 1, 0.4f).OnComplete([self, isSuccessed, rewardMoney, requiredSpeed] {
        if (!self) return;
        if (!isSuccessed) {
            self->ShowFailure(requiredSpeed);
            return;
        }
        if (self->rewardMoneyText)
            self->rewardMoneyText->SetText("+" + NumberFormat::EnUS().FormatGrouped(rewardMoney));
        if (auto* group = GroupOf(self->speedPanel)) engine::tween::Fade(*group, 1, 0.1f);
        if (self->rewardPanel) {
            self->rewardPanel->SetActive(true);
            if (auto* group = GroupOf(self->rewardPanel)) {
                // Cleared before the delayed fade, or the panel would stand fully visible during
                // the one-second wait. The icons start 1.4 s after the panel is activated, which
                // leaves 2.6 s of the four before closing: enough for nine icons to finish, the
                // last starting at 1.6 s and fading for 1 s.
                group->SetAlpha(0);
                engine::tween::Fade(*group, 1, 0.4f).SetDelay(1).OnComplete([self] {
                    if (self && self->animMoneyIconsParent) self->MoneyAnimation(*self->animMoneyIconsParent);
                });
            }
        }
        self->ScheduleClose();
    });
}

// Uses one text for both lines: the captured speed leaves upward, then the required speed enters
// from below. The fade out ends at 1.75 s and the move at 1.9 s, so the text is already invisible
// when its content is swapped.
void SpeedEventPopup::ShowFailure(float requiredSpeed) {
    if (!speedText) return;
    engine::ui::Text& text = *speedText;
    auto& rect = engine::ui::RectTransform::Of(text.gameObject());
    engine::Ref<SpeedEventPopup> self(this);
    engine::tween::Fade(text, 0, 0.25f).SetDelay(1.5f);
    engine::tween::AnchorPosY(rect, 65, 0.4f).SetDelay(1.5f).OnComplete([self, requiredSpeed] {
        if (!self || !self->speedText) return;
        engine::ui::Text& t = *self->speedText;
        auto& r = engine::ui::RectTransform::Of(t.gameObject());
        t.SetText(SpeedLine(Localized("requiredSpeed"), requiredSpeed));
        r.SetAnchoredPosition({r.anchoredPosition().x, -65});
        // SetColor replaces alpha as well, so red goes in with alpha 0 for the fade that follows.
        t.SetColor({kRed.r, kRed.g, kRed.b, 0});
        engine::tween::Fade(t, 1, 0.4f);
        engine::tween::AnchorPosY(r, 0, 0.4f).OnComplete([self] {
            if (!self || !self->beFasterPanel) return;
            engine::ui::CanvasGroup& panel = *self->beFasterPanel;
            panel.gameObject().SetActive(true);
            engine::tween::Fade(panel, 1, 0.1f);
            auto& place = engine::ui::RectTransform::Of(panel.gameObject());
            // The resting height is read before the shift, so the slide ends where the panel
            // began: a y of -100 starts at -185 and returns to -100.
            const float y = place.anchoredPosition().y;
            place.SetAnchoredPosition({place.anchoredPosition().x, y - 85});
            engine::tween::AnchorPosY(place, y, 0.4f);
            self->ScheduleClose();
        });
    });
}

void SpeedEventPopup::ScheduleClose() {
    // Replaces a pending close, so at most one timer is armed.
    closeCall_.Kill();
    engine::Ref<SpeedEventPopup> self(this);
    closeCall_ = engine::tween::DelayedCall(kCloseDelay, [self] {
                     if (self) self->CloseSpeedPanel();
                 }).SetTarget(*this);
}

void SpeedEventPopup::CloseSpeedPanel() {
    // A direct call must also stop the timer, or it would close the popup a second time.
    closeCall_.Kill();
    if (beFasterPanel) beFasterPanel->SetAlpha(0);
    // Switched off at once while the speed panel fades; hide switches it on again after the panels
    // are inactive.
    ShowChild0(transform(), false);
    engine::ui::CanvasGroup* speedGroup = GroupOf(speedPanel);
    engine::Ref<SpeedEventPopup> self(this);
    auto hide = [self] {
        if (!self) return;
        if (self->rewardPanel) self->rewardPanel->SetActive(false);
        if (self->beFasterPanel) self->beFasterPanel->gameObject().SetActive(false);
        if (self->speedPanel) self->speedPanel->SetActive(false);
        ShowChild0(self->transform(), true);
    };
    // With no canvas group there is nothing to fade, so the panels are hidden immediately.
    if (!speedGroup) {
        hide();
        return;
    }
    engine::tween::Fade(*speedGroup, 0, 0.4f).OnComplete(hide);
}

void SpeedEventPopup::MoneyAnimation(engine::Transform& moneysParent) {
    std::uniform_real_distribution<float> offset(-40, 40);
    // Without a goal rectangle the icons scatter around their own starting point.
    engine::Vector2 target{0, 0};
    if (moneyGoPositionRectTransform) {
        // The target point in the icons' parent's frame.
        const auto goal = moneyGoPositionRectTransform->rect().center();
        const auto from = engine::ui::RectTransform::Of(moneysParent.gameObject()).rect().center();
        target = {goal.x - from.x, goal.y - from.y};
    }
    for (int i = 0; i < moneysParent.childCount(); ++i) {
        engine::GameObject& icon = moneysParent.GetChild(i)->gameObject();
        auto& rect = engine::ui::RectTransform::Of(icon);
        // The last run left the icons at the target and transparent, so position and alpha are
        // restored before each flight.
        rect.SetAnchoredPosition({0, 0});
        // The icon at index 3 starts at 0.6 s, lands at 1.0 s and is fully faded at 1.6 s.
        const float delay = static_cast<float>(i) * 0.2f;
        if (auto* image = icon.GetComponent<engine::ui::Image>()) {
            engine::Color c = image->color();
            c.a = 1;
            image->SetColor(c);
            engine::tween::Fade(*image, 0, 1).SetDelay(delay);
        }
        // x and y are drawn separately, so the 40-unit limit holds per axis and the landing area
        // is a square.
        engine::tween::AnchorPos(rect, {target.x + offset(random_), target.y + offset(random_)}, 0.4f)
            .SetEase(Ease::InOutQuad)
            .SetDelay(delay);
    }
}

void SpeedEventPopup::SubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    // The handler captures a bare this and is registered under it, so it must be removed before
    // the popup is destroyed.
    inGameEventManager.onSpeedEvent.Add(this, [this](float requiredSpeed, bool isSuccessed, int rewardMoney) {
        OpenSpeedcheckPopup(requiredSpeed, isSuccessed, rewardMoney);
    });
}

void SpeedEventPopup::UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.onSpeedEvent.Remove(this);
}
