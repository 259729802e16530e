/*
 * Credits experience, raises the saved level when its requirement is met, and runs the reward
 * panel. GainExp updates the counters and calls CheckLevel; LevelUp writes the new level and
 * requirement before UpdateUI starts sound and animation. Payment comes later and separately,
 * through CollectRewards, with rewardsCollected linking the two: LevelUp clears it and the payment
 * sets it. The player record is fetched from SaveSystem when needed, not kept here. Callbacks that
 * run later hold a Ref to this component and test it first, since it may be gone by then.
 */
#include "SystemsAndManagers/UserLevelSystem.h"

#include <cmath>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
namespace tween = engine::tween;
constexpr float kRewardFadeSeconds = 0.5f;
constexpr float kTitleTypingSeconds = 1.0f;
constexpr float kIconStartAngle = 177.0f;

// A text made of a prefix and a number.
std::string Prefixed(const char* prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    // The literal "NAN" stands in when there is no language manager, so callers can join the
    // result without a check.
    return language ? language->GetValue(key) : "NAN";
}

bool LoggedIn() {
    auto* save = SaveSystem::Instance();
    return save && save->logined;
}

void RefreshTopBar() {
    if (auto* topPanel = MainMenuTopPanel::Instance()) topPanel->UpdateLevelUI();
}

void CountMission(DailyMissionsManager::MissionType type) {
    if (auto* missions = DailyMissionsManager::Instance()) missions->AddValue(type, 1);
}

engine::ui::CanvasGroup* FadeGroupOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

// Scales evenly on the three axes and skips a part that is not set, so a panel may lack some of
// its texts or buttons.
template <typename C>
void SetScale(const engine::Ref<C>& component, float scale) {
    if (component) component->transform().SetLocalScale({scale, scale, scale});
}
}  // namespace

void UserLevelSystem::Awake() {
    SetInstance();
    // Without a finished initialization the whole game object goes, not just this component.
    if (!Initializer::Initialized) engine::Destroy(&gameObject());
}

void UserLevelSystem::Start() {
    RegisterForLogin();
}

void UserLevelSystem::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

// Both counters rise by the same amount, but a level-up spends just the current one. With 90 of
// 100 and a gain of 30, current goes to 120 and then 20, while the total keeps the full 30.
// Without player data nothing is credited.
void UserLevelSystem::GainExp(int amount, bool applyExpBoost) {
    auto data = SaveSystem::PlayerData();
    if (!data) return;
    if (applyExpBoost) amount *= expBoostFactor;
    auto& exp = *data->ExpData();
    exp.SetTotalExp(exp.TotalExp() + amount);
    exp.SetCurrentExp(exp.CurrentExp() + amount);
    // The level is settled first, so the bar is drawn from the values after a possible level-up.
    CheckLevel();
    if (IsOnMainMenu()) {
        try {
            RefreshTopBar();
        } catch (const std::exception&) {
            // The experience stays credited; the bar shows it at its next refresh.
        }
    }
}

// Reaching the requirement exactly is enough. There is one test and no loop, so a large surplus
// waits for the next gain: 500 at level 1 with 100 required leaves 400 against a new requirement
// of 260, and the player stays at level 2 until GainExp runs again.
void UserLevelSystem::CheckLevel() {
    auto data = SaveSystem::PlayerData();
    if (data && data->ExpData()->CurrentExp() >= data->ExpData()->NextLevelExp()) LevelUp();
}

// Uses the player record without a null check, so it must be reached through CheckLevel, which has
// made that check. The order of the steps matters, as several read values that others overwrite.
void UserLevelSystem::LevelUp() {
    auto data = SaveSystem::PlayerData();
    auto& exp = *data->ExpData();
    const int level = data->UserLevel();
    isLeveledUp = true;
    // Opens the payment for this level; until the next level-up CollectRewards pays once.
    rewardsCollected = false;
    // Taken before the new level is saved, to have something to compare with afterwards.
    const Rank previousRank = GetUserRank(level);
    // Must come before the requirement is raised, because the old requirement is the price of this
    // level.
    exp.SetCurrentExp(exp.CurrentExp() - exp.NextLevelExp());
    // Grows with the level being left: from 100 at level 1 to 100 + 60 + 100 = 260, then at level
    // 2 to 260 + 120 + 100 = 480.
    exp.SetNextLevelExp(exp.NextLevelExp() + 60 * level + levelAccrual);
    data->SetUserLevel(level + 1);
    CheckUnlockedElements(level + 1);
    PluginCenter::Send(AnalyticsEvents::UserLevelUpNew,
                       {AnalyticsEvents::NewLevel, std::to_string(level + 1)});
    // UserRank reads the saved level, so this has to follow SetUserLevel. It also has to precede
    // UpdateUI, where the animation copies the flag.
    if (UserRank() != previousRank) rankChangedAtLevelUp = true;
    UpdateUI();
    CountMission(DailyMissionsManager::MissionType::LevelUp);
}

void UserLevelSystem::UpdateUI() {
    if (auto* sound = LevelUpSound(); sound && sound->isActiveAndEnabled()) sound->Play();
    auto data = SaveSystem::PlayerData();
    // Runs before the panel is opened, so its parts are already in their hidden starting state
    // when it appears. On the main menu the top bar is refreshed instead and the panel is not
    // opened from here.
    LevelUpAnimation(data ? data->UserLevel() : 1);
    if (IsOnMainMenu())
        RefreshTopBar();
    else
        OpenLevelUpMenu();
}

engine::audio::AudioSource* UserLevelSystem::LevelUpSound() {
    // The flag also remembers a failed lookup, so an object without an audio source is not
    // searched at each level-up.
    if (!audioSourceLookedUp) {
        audioSource = GetComponent<engine::audio::AudioSource>();
        audioSourceLookedUp = true;
    }
    return audioSource.get();
}

bool UserLevelSystem::HasLevel(int target) const {
    auto data = SaveSystem::PlayerData();
    return data && data->UserLevel() >= target;
}

// Neighbouring bands share their border level, and the order of the tests settles it: with the
// defaults level 3 fits the first two tests and is a Beginner, level 4 an Amateur. The Legendary
// test must stay ahead of the one for levels above the Dravolt band, which would otherwise catch
// those levels too. Zero and negative levels fall through to Beginner.
UserLevelSystem::Rank UserLevelSystem::GetUserRank(int level) const {
    if (level > 0 && level <= levelToBeginner) return Rank::Beginner;
    if (levelToBeginner <= level && level <= levelToAmateur) return Rank::Amateur;
    if (levelToAmateur <= level && level <= levelToValet) return Rank::Valet;
    if (levelToValet <= level && level <= levelToExperienced) return Rank::Experienced;
    if (levelToExperienced <= level && level <= levelToSenior) return Rank::Senior;
    if (levelToSenior <= level && level <= levelToDravolt) return Rank::Dravolt;
    if (level >= levelToLegendary) return Rank::Legendary;
    // Between the Dravolt band and the first Legendary level the player stays a Dravolt.
    if (level > levelToDravolt) return Rank::Dravolt;
    return Rank::Beginner;
}

UserLevelSystem::Rank UserLevelSystem::UserRank() const {
    if (Initializer::Initialized && LoggedIn()) return GetUserRank(SaveSystem::PlayerData()->UserLevel());
    return GetUserRank(1);
}

std::string UserLevelSystem::GetUserRankString(int level) const {
    switch (GetUserRank(level)) {
        case Rank::Amateur:
            return "AMATEUR";
        case Rank::Valet:
            return "VALET";
        case Rank::Experienced:
            return "EXPERIENCED";
        case Rank::Senior:
            return "SENIOR";
        case Rank::Dravolt:
            return "DRAVOLT";
        case Rank::Legendary:
            return "LEGENDARY";
        default:
            return "BEGINNER";
    }
}

int UserLevelSystem::LevelProgress() const {
    auto data = SaveSystem::PlayerData();
    if (!data) return 0;
    const auto& exp = *data->ExpData();
    // A record without a requirement yet has made no progress (and must not divide by zero).
    if (exp.NextLevelExp() <= 0) return 0;
    // The casts prevent an integer division, which would give 0 for a partly filled level. The
    // percentage is cut, not rounded, and has no upper cap: 199 of 260 gives 76, and a surplus of
    // 400 of 260 gives 153.
    const float share = static_cast<float>(exp.CurrentExp()) / static_cast<float>(exp.NextLevelExp());
    return static_cast<int>(share * 100.0f);
}

// Counted from level 2, the first level that can be reached: with the defaults level 2 pays 2000
// and level 5 pays 2000 + 500 * 3 = 3500. GoldReward works the same way, giving 5 and 8.
int UserLevelSystem::CashReward(int level) const {
    return firstCashReward + cashRewardAccrual * (level - 2);
}

int UserLevelSystem::GoldReward(int level) const {
    return firstGoldReward + goldRewardAccrual * (level - 2);
}

bool UserLevelSystem::IsOnMainMenu() {
    return SceneDeterminer::SceneType() == SceneType::MainMenu;
}

void UserLevelSystem::CollectRewards(bool isDoubleRewarded) {
    if (rewardsCollected) return;
    auto data = SaveSystem::PlayerData();
    if (!data) return;
    // Set after the data check, so a missing record leaves the reward open, and before the
    // payment, so a repeated call finds it closed.
    rewardsCollected = true;
    // The saved level is already the one just reached. At level 3 a doubled payment is 2500 * 2
    // Money and 6 * 2 Gold.
    const int level = data->UserLevel();
    const int factor = isDoubleRewarded ? 2 : 1;
    CurrencyTransaction::Add(CashReward(level) * factor, Currency::Money);
    CurrencyTransaction::Add(GoldReward(level) * factor, Currency::Gold);
    if (levelUpMenu) FadeOut(*levelUpMenu);
    if (unlockedElementsGO) unlockedElementsGO->SetActive(false);
}

void UserLevelSystem::OnClickDoubleReward() {
    auto* ads = ADSManager::Instance();
    // Without an ads manager the press does nothing and the plain reward can still be collected.
    if (!ads) return;
    engine::Ref<UserLevelSystem> self(this);
    ads->ShowRewarded([self](bool isRewarded) {
        if (!self) return;
        if (isRewarded) {
            self->DoubleRewarded();
        } else {
            // A video that earned no reward still pays the single amount and closes the panel; the
            // notice then explains why it was not doubled.
            self->CollectRewards(false);
            DialogSystem::Notify(Localized("couldNotGetReward"));
        }
    });
}

void UserLevelSystem::DoubleRewarded() {
    CollectRewards(true);
    PluginCenter::Send(AnalyticsEvents::DoubleReward_LevelUp);
    CountMission(DailyMissionsManager::MissionType::DoubleYourRewardByWatchingAVideo);
}

std::vector<UserLevelSystem::UnlockedElement> UserLevelSystem::GetUnlockedElements(int level) const {
    std::vector<UnlockedElement> found;
    for (const auto& element : unlockedElements)
        if (element.levelToBeUnlocked == level) found.push_back(element);
    return found;
}

// Prepares the list while its object stays hidden; the end of LevelUpAnimation shows it if the
// level unlocks something. The old text is cleared first, so a level without features does not
// keep the lines of an earlier one.
void UserLevelSystem::CheckUnlockedElements(int level) {
    if (!unlockedElementsText) return;
    unlockedElementsText->SetText("");
    if (unlockedElementsGO) unlockedElementsGO->SetActive(false);
    std::string text;
    for (const auto& element : GetUnlockedElements(level))
        text += "- " + Localized(element.typeLanguageID) + ": <color=#38a976>" +
                Localized(element.elementLanguageID) + "</color> \n";
    unlockedElementsText->SetText(text);
}

// The first half puts each part back to its starting state, since the same panel is reused for
// later levels. The second half builds the sequence: title, icon growth and icon turn follow one
// another, and the rewards and buttons appear on completion. Steps for parts that are not set are
// left out.
void UserLevelSystem::LevelUpAnimation(int level) {
    if (levelUpText) levelUpText->SetText("");
    if (rankUpText) rankUpText->SetText("");
    for (auto* tile : {goldReward.get(), cashReward.get()})
        if (auto* group = FadeGroupOf(tile)) group->SetAlpha(0);
    if (levelUpIcon) {
        levelUpIcon->transform().SetLocalScale({0, 0, 0});
        levelUpIcon->transform().SetLocalEulerAngles({0, 0, kIconStartAngle});
    }
    SetScale(levelUp_LevelText, 0);
    SetScale(collectReward, 0);
    SetScale(doubleReward, 0);
    if (levelUp_LevelText) levelUp_LevelText->SetText(std::to_string(level));
    auto tileText = [](const engine::Ref<engine::GameObject>& tile) {
        return tile ? tile->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    };
    if (auto* text = tileText(goldReward)) text->SetText(Prefixed("+", GoldReward(level)));
    if (auto* text = tileText(cashReward)) text->SetText(Prefixed("+", CashReward(level)));

    // Whether this level-up changed the rank, as it stood when the animation started.
    const bool rankChanged = rankChangedAtLevelUp;
    const std::string rankTitle = GetUserRankString(level);
    engine::Ref<UserLevelSystem> self(this);
    auto sequence = tween::Sequence::Create();
    if (levelUpText) {
        sequence.Append(tween::TypeText(*levelUpText, Localized("levelUp"), kTitleTypingSeconds)
                            .SetEase(tween::Ease::Linear)
                            .OnComplete([self, rankChanged, rankTitle] {
                                // The copied rankChanged is used here because the member is
                                // cleared by a separate timer of about the same length as the
                                // title's typing.
                                if (!self || !rankChanged || !self->rankUpText) return;
                                tween::TypeText(*self->rankUpText, Localized("newRank") + ": " + rankTitle,
                                                kTitleTypingSeconds)
                                    .SetEase(tween::Ease::Linear);
                            }));
    }
    if (levelUpIcon)
        sequence.Append(tween::Scale(levelUpIcon->transform(), 1.0f, animDuration).SetEase(animEase));
    // Inserted at the length of the title step, so the number grows alongside the icon and not
    // after it.
    if (levelUp_LevelText)
        sequence.Insert(kTitleTypingSeconds,
                        tween::Scale(levelUp_LevelText->transform(), 1.0f, animDuration).SetEase(animEase));
    if (levelUpIcon)
        sequence.Append(
            tween::LocalRotate(levelUpIcon->transform(), {0, 0, 0}, animDuration).SetEase(animEase));
    sequence.OnComplete([self, level] {
        if (!self) return;
        for (auto* tile : {self->goldReward.get(), self->cashReward.get()})
            if (tile) self->FadeIn(*tile);
        if (self->collectReward)
            tween::Scale(self->collectReward->transform(), 1.0f, kRewardFadeSeconds)
                .SetEase(tween::Ease::InOutQuad);
        // The level is captured by value, so the list shown belongs to this animation even if the
        // saved level has moved on. This step also ends the isLeveledUp state, so it has to run
        // with or without a double-reward button.
        auto showFeatures = [self, level] {
            if (!self) return;
            if (self->unlockedElementsGO && !self->GetUnlockedElements(level).empty()) {
                self->unlockedElementsGO->SetActive(true);
                self->unlockedElementsGO->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
                tween::Scale(self->unlockedElementsGO->transform(), 1.0f, kRewardFadeSeconds)
                    .SetEase(tween::Ease::InOutExpo);
            }
            self->isLeveledUp = false;
        };
        if (self->doubleReward)
            tween::Scale(self->doubleReward->transform(), 1.0f, kRewardFadeSeconds)
                .SetEase(tween::Ease::InOutQuad)
                .OnComplete(showFeatures);
        else
            showFeatures();
    });
    // Resets the flag for the next level-up, independently of the sequence, so it is cleared even
    // when the panel has no title text.
    tween::DelayedCall(
        1.0f,
        [self] {
            if (self) self->rankChangedAtLevelUp = false;
        },
        true);
}

// Zeroing the alpha makes the fade start from invisible whatever the last use left behind. A panel
// without a canvas group simply appears at once.
void UserLevelSystem::OpenLevelUpMenu() {
    if (!levelUpMenu) return;
    levelUpMenu->SetActive(true);
    if (auto* group = FadeGroupOf(levelUpMenu.get())) {
        group->SetAlpha(0);
        tween::Fade(*group, 1.0f, animDuration).SetEase(animEase);
    }
}

void UserLevelSystem::FadeIn(engine::GameObject& target) {
    if (auto* group = FadeGroupOf(&target)) {
        group->SetAlpha(0);
        tween::Fade(*group, 1.0f, kRewardFadeSeconds).SetEase(tween::Ease::InOutQuad);
    }
}

// The object is switched off when the fade has ended, not before, or the fade would not be seen.
// Without a canvas group there is nothing to fade and it is hidden immediately. The callback holds
// a Ref because the object may be destroyed during the half second.
void UserLevelSystem::FadeOut(engine::GameObject& target) {
    auto* group = FadeGroupOf(&target);
    if (!group) {
        target.SetActive(false);
        return;
    }
    group->SetAlpha(1);
    engine::Ref<engine::GameObject> object(&target);
    tween::Fade(*group, 0.0f, kRewardFadeSeconds).SetEase(tween::Ease::InOutQuad).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}
