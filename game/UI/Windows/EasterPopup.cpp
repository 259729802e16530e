/*
 * Runs a game with three eggs: neighbours swap places until the player taps, then the centre egg
 * is revealed and a random prize is drawn. ShowIfItsTime decides whether to open, and OnShow
 * starts ShuffleIE. A tap merely raises eggSelected; the shuffle reads it after a finished swap
 * and hands over to SelectCenterEggIE, which calls DrawPrize. The list eggsOrders holds the eggs
 * by place from left to right and must follow each swap. The prize is paid when drawn, so the
 * claim button just closes the popup.
 */
#include "UI/Windows/EasterPopup.h"

#include <algorithm>
#include <cmath>

#include "Core/CurrencyTransaction.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Windows/MainMenuPopupRules.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

namespace {
namespace tween = engine::tween;

constexpr float kPauseBeforeShuffle = 1;
constexpr float kPauseBeforeSwap = 0.34f;
// A pause and a swap take 0.94 seconds together. Measured from the first pause, the second swap
// runs from about 1.28 to 1.88, so a tap at the earliest accepted moment, 1.7, takes effect when
// that swap ends.
constexpr float kSwapSeconds = 0.6f;
// Game time the shuffle runs before the player may stop it.
constexpr float kShortestShuffle = 1.7f;
constexpr float kCenterScale = 1.4f;
constexpr float kSideScale = 1;
constexpr float kCenterY = -104;
constexpr float kSideY = -139.5f;
// Drawn amounts are cut down to multiples of these steps.
constexpr int kCashStep = 10000;
constexpr int kGoldStep = 10;

// Whether the tween still plays. The caller keeps the tween's handle alive while it waits; the
// test holds a plain pointer so that the wait copies nothing that owns memory.
auto Playing(const tween::Tween& t) {
    const tween::detail::TweenCore* core = t.core().get();
    return [core] { return core && !core->killed; };
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

bool EasterPopup::ShowedBefore() {
    // Answers true as well when the event is off, as if the popup had already been shown.
    return !RemoteData::Instance().EasterEventActive() || MainMenuPopupRules::Marked(PreferencesKey);
}

void EasterPopup::ShowIfItsTime() {
    engine::Ref<EasterPopup> self(this);
    // The callback enters this method again, so the conditions below are tested only after the
    // remote configuration is reported ready.
    if (!MainMenuPopupRules::RemoteConfigReady(*this, [self] {
            if (self) self->ShowIfItsTime();
        }))
        return;
    if (!RemoteData::Instance().EasterEventActive() || MainMenuPopupRules::Marked(PreferencesKey) ||
        !MainMenuPopupRules::TutorialCompleted())
        return;
    Open();
}

// ---- The egg game

void EasterPopup::OnShow(const WindowData& data) {
    PopupBase::OnShow(data);
    if (eastersPanel) eastersPanel->SetActive(true);
    if (rewardsPanel) rewardsPanel->SetActive(false);
    if (flashImage) Extensions::SetAlpha(*flashImage, 0);
    eggAnimationCompleted = false;
    eggsOrders = eggs;
    // A shuffle left from an earlier showing would otherwise move the same eggs alongside the new
    // one.
    StopRoutine(shuffle_);
    shuffle_ = StartRoutine(ShuffleIE());
}

engine::Routine EasterPopup::ShuffleIE() {
    co_await engine::WaitForSeconds{kPauseBeforeShuffle};
    // The body uses places 0 to 2 and dereferences their transforms, hence the test for exactly
    // three complete eggs.
    while (eggsOrders.size() == 3 && std::all_of(eggsOrders.begin(), eggsOrders.end(),
                                                 [](const Egg& egg) { return egg.rectTransform; })) {
        // Set on the first pass only; OnClickSelectEggButton measures the shortest shuffle from
        // here.
        if (eggAnimationStartTime <= 0) eggAnimationStartTime = engine::Time::time();
        co_await engine::WaitForSeconds{kPauseBeforeSwap};
        const bool left = DrawDirection();
        // Copies, because eggsOrders is reassigned while the tweens for these eggs are still
        // running.
        const Egg leftEgg = eggsOrders[0], centerEgg = eggsOrders[1], rightEgg = eggsOrders[2];
        tween::Tween moving;
        if (left) {
            tween::AnchorPosX(*leftEgg.rectTransform, CenterEggPosition, kSwapSeconds);
            moving = tween::AnchorPosX(*centerEgg.rectTransform, LeftEggPosition, kSwapSeconds);
            // From A, B, C a left swap makes B, A, C; a right swap would make A, C, B.
            eggsOrders = {centerEgg, leftEgg, rightEgg};
        } else {
            tween::AnchorPosX(*rightEgg.rectTransform, CenterEggPosition, kSwapSeconds);
            moving = tween::AnchorPosX(*centerEgg.rectTransform, RightEggPosition, kSwapSeconds);
            eggsOrders = {leftEgg, rightEgg, centerEgg};
        }
        // Waiting for one of the two tweens is enough, since both start together and last equally
        // long.
        co_await engine::WaitWhile{Playing(moving)};
        // Read only between swaps, when the eggs rest in their places and eggsOrders[1] really
        // stands in the centre.
        if (eggSelected) {
            // Stops the styling in Update, which would otherwise overwrite the growth of the
            // chosen egg every frame.
            eggAnimationCompleted = true;
            StartRoutine(SelectCenterEggIE());
            co_return;
        }
    }
}

// Limits runs in one direction, because two equal swaps in a row merely put the same two eggs
// back. After a change of direction two repeats pass and the third is turned round: four lefts
// drawn become left, left, left, right.
bool EasterPopup::DrawDirection() {
    bool left = std::bernoulli_distribution(0.5)(random_);
    if (left == lastEggMotionIsLeft) {
        if (++sameMotionCount > 2) {
            sameMotionCount = 0;
            left = !left;
        }
    } else {
        sameMotionCount = 0;
    }
    lastEggMotionIsLeft = left;
    return left;
}

void EasterPopup::OnClickSelectEggButton() {
    // Taps that come too early are dropped, not remembered.
    if (eggAnimationStartTime <= 0 || engine::Time::time() - eggAnimationStartTime < kShortestShuffle) return;
    eggSelected = true;
}

void EasterPopup::Update() {
    if (isOpen && !eggAnimationCompleted) StyleEggsByPlace();
}

void EasterPopup::StyleEggsByPlace() {
    for (const Egg& egg : eggs) {
        if (!egg.rectTransform) continue;
        const engine::Vector2 position = egg.rectTransform->anchoredPosition();
        // Treats x = 0 as the centre and RightEggPosition as the distance of either side, which
        // must therefore be above 0. Halfway between them t is 0.5, giving a scale of 1.2 and a
        // height of -121.75.
        const float t = std::clamp(std::abs(position.x) / RightEggPosition, 0.0f, 1.0f);
        const float scale = Lerp(kCenterScale, kSideScale, t);
        egg.rectTransform->transform().SetLocalScale({scale, scale, scale});
        // Keeps the x that the swap tween has set and derives y from it, so the eggs move along a
        // slope during a swap.
        egg.rectTransform->SetAnchoredPosition({position.x, Lerp(kCenterY, kSideY, t)});
        if (egg.eggImage)
            egg.eggImage->SetColor({Lerp(eggSelectedColor.r, eggNonSelectedColor.r, t),
                                    Lerp(eggSelectedColor.g, eggNonSelectedColor.g, t),
                                    Lerp(eggSelectedColor.b, eggNonSelectedColor.b, t),
                                    Lerp(eggSelectedColor.a, eggNonSelectedColor.a, t)});
    }
}

engine::Routine EasterPopup::SelectCenterEggIE() {
    const Egg egg = eggsOrders[1];
    co_await engine::WaitForSeconds{0.25f};
    if (egg.rectTransform) {
        const tween::Tween growing = tween::Scale(egg.rectTransform->transform(), 1.5f, 0.35f);
        co_await engine::WaitWhile{Playing(growing)};
        ShakeAnchorPos(*egg.rectTransform, 0.8f, 20, 100, 100);
        // Matches the length of the shake, which is not waited for through a handle.
        co_await engine::WaitForSeconds{0.8f};
    }
    if (flashImage) {
        const tween::Tween flashing = tween::Fade(*flashImage, 1, 0.08f);
        co_await engine::WaitWhile{Playing(flashing)};
    }
    // The panels change places while the flash is at full alpha, and the prize is filled in before
    // the flash fades.
    if (eastersPanel) eastersPanel->SetActive(false);
    if (rewardsPanel) rewardsPanel->SetActive(true);
    DrawPrize();
    if (flashImage) tween::Fade(*flashImage, 0, 0.4f).SetEase(tween::Ease::InSine);
}

void EasterPopup::ShakeAnchorPos(engine::ui::RectTransform& rect, float duration, float strength, int vibrato,
                                 float randomness) {
    // Points to pass through, each a turn of at most `randomness` degrees away from the opposite of
    // the last, their distance fading to nothing; the last one is the start.
    const engine::Vector2 origin = rect.anchoredPosition();
    // The call above gives 100 * 0.8 = 80 points. At least one is made, so that with the closing
    // zero there are two entries, the fewest the interpolation below can work with.
    const int points = std::max(1, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::vector<engine::Vector2> offsets;
    std::uniform_real_distribution<float> turn(-randomness, randomness);
    float angle = std::uniform_real_distribution<float>(0, 360)(random_);
    for (int i = 0; i < points; ++i) {
        // At strength 20 the first point lies 20 away from the start and point 40 of 80 lies 10
        // away.
        const float fade = 1 - static_cast<float>(i) / static_cast<float>(points);
        const float radians = angle * engine::Mathf::Deg2Rad;
        offsets.push_back({std::cos(radians) * strength * fade, std::sin(radians) * strength * fade});
        angle += 180 + turn(random_);
    }
    offsets.push_back({0, 0});
    engine::Ref<engine::ui::RectTransform> target(&rect);
    // Shared so that the getter and the setter of the tween work on the same value.
    auto progress = std::make_shared<float>(0);
    tween::To([progress] { return *progress; },
              [progress, offsets, origin, target](float share) {
                  *progress = share;
                  if (!target) return;
                  const float place = share * static_cast<float>(offsets.size() - 1);
                  // With 81 entries a share of 0.5 lands on entry 40. At share 1 the index is held
                  // at 79 and the remainder becomes 1, which reaches the final zero offset and
                  // puts the egg exactly back.
                  const auto index = std::min(static_cast<size_t>(place), offsets.size() - 2);
                  const float within = place - static_cast<float>(index);
                  const engine::Vector2 a = offsets[index], b = offsets[index + 1];
                  target->SetAnchoredPosition(
                      {origin.x + Lerp(a.x, b.x, within), origin.y + Lerp(a.y, b.y, within)});
              },
              1.0f, duration)
        .SetEase(tween::Ease::Linear)
        .SetTarget(rect);
}

// ---- The prize

int EasterPopup::DrawFrom(Range range, int step, const char* what) {
    // The upper end is exclusive, while an empty or reversed range stands for its lower end alone.
    const int highest = range.y > range.x ? range.y - 1 : range.x;
    // Warns when even the best draw is cut to nothing: a cash range of 5000 to 9000 has 8999 as
    // its highest value, which the step of 10000 reduces to 0.
    if (highest / step * step <= 0)
        engine::Log::Warning(std::string("[EasterPopup] The ") + what + " range " + std::to_string(range.x) +
                             " to " + std::to_string(range.y) +
                             " cannot give a prize above 0 (it is cut down to a multiple of " +
                             std::to_string(step) + ")");
    const int drawn =
        range.y > range.x ? std::uniform_int_distribution<int>(range.x, range.y - 1)(random_) : range.x;
    // Integer division rounds down to the step, so the result can fall below the range: a gold
    // draw of 25 gives 20.
    return drawn / step * step;
}

void EasterPopup::DrawPrize() {
    // Weights that do not total 100 fail here, before the popup is marked as drawn.
    Prize prize =
        Extensions::GetRandomObjectByPercentage(std::vector<Prize>{Prize::Car, Prize::Cash, Prize::Gold},
                                                {giveCarChances, giveCashChances, giveGoldChances});
    MainMenuPopupRules::Mark(PreferencesKey);
    auto record = SaveSystem::PlayerData();
    carToGive.reset();
    currencyToGive.reset();
    if (prize == Prize::Car) {
        std::vector<std::shared_ptr<const CarInfo>> candidates;
        for (const auto& car : giveableCars)
            if (car && record && !SaveSystemExtensions::CheckCarIsUnlocked(record->Cars(), car->carName))
                candidates.push_back(car);
        // With each giveable car already unlocked, or no player record, the prize becomes gold.
        // That is why the currency cases below are separate tests made after this block.
        if (candidates.empty()) {
            prize = Prize::Gold;
        } else {
            const auto& car =
                candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(random_)];
            carToGive = car->carName;
            if (rewardValueText) rewardValueText->SetText("1");
            if (rewardImage) rewardImage->SetSprite(car->carIcon);
        }
    }
    if (prize == Prize::Cash) currencyToGive = Cost{DrawFrom(cashLimit, kCashStep, "cash"), Currency::Money};
    if (prize == Prize::Gold) currencyToGive = Cost{DrawFrom(goldLimit, kGoldStep, "gold"), Currency::Gold};
    giveCurrency = currencyToGive.has_value();

    // Paid now, with the mark: closing the game before the claim loses nothing.
    if (currencyToGive) {
        if (auto* transaction = CurrencyTransaction::Instance())
            if (rewardValueText && rewardImage)
                transaction->SetCurrencyUI(*rewardValueText, *rewardImage, *currencyToGive);
        // Stands outside the display checks, so the amount is paid even if the text or the image
        // is missing.
        CurrencyTransaction::Add(*currencyToGive, false);
    } else if (carToGive && record) {
        SaveSystemExtensions::UnlockCar(record->Cars(), *carToGive);
    }
    // Comes after the payment so that the save includes it.
    SaveSystem::AsyncSave();
}

void EasterPopup::OnClickClaimButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    ClosePopup();
}

// ---- Lifecycle

void EasterPopup::Start() {
    // Without a recorded login the popup is not considered here.
    if (MainMenuPopupRules::LoginRecorded()) ShowIfItsTime();
}

void EasterPopup::OnDestroy() {
    // Withdraws a wait that ShowIfItsTime may have left pending for the remote configuration.
    MainMenuPopupRules::StopWaiting(*this);
}
