#pragma once
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::audio {
class AudioSource;
}

// The player's level: experience raises it one level at a time, each level-up pays a Money and
// Gold reward (doubled for a rewarded video) through an animated panel that names the new rank
// and the features the level unlocks.
class UserLevelSystem : public SingletonComponent<UserLevelSystem>, public IResettableForLogin {
public:
    enum class Rank {
        Beginner = 0,
        Amateur = 1,
        Valet = 2,
        Experienced = 3,
        Senior = 4,
        Dravolt = 5,
        Legendary = 6
    };

    // A feature named on the panel at the level that unlocks it.
    struct UnlockedElement {
        // Localization key of the feature's kind.
        std::string typeLanguageID;
        // Localization key of the feature.
        std::string elementLanguageID;
        int levelToBeUnlocked = 0;
    };

    struct LevelUpInfo {
        int cashReward = 2000;
        int goldReward = 30;
    };

    // Experience gained in the game is multiplied by this when a boost applies.
    static constexpr int expBoostFactor = 1;

    // Constant part of the growth of the next level's requirement.
    int levelAccrual = 100;
    // Highest level of each band; Legendary starts at levelToLegendary.
    int levelToBeginner = 3;
    int levelToAmateur = 6;
    int levelToValet = 9;
    int levelToExperienced = 13;
    int levelToSenior = 17;
    int levelToDravolt = 25;
    int levelToLegendary = 35;
    std::vector<UnlockedElement> unlockedElements;
    // The reward for reaching level 2, and what each further level adds.
    int firstCashReward = 2000;
    int firstGoldReward = 5;
    int cashRewardAccrual = 500;
    int goldRewardAccrual = 1;
    // Seconds of the panel's scale, turn and fade steps, and their curve.
    float animDuration = 1;
    engine::tween::AnimationCurve animEase = engine::tween::AnimationCurve::Linear();

    // The panel and its parts.
    engine::Ref<engine::GameObject> levelUpMenu;
    engine::Ref<engine::ui::Text> levelUpText;
    engine::Ref<engine::ui::Text> rankUpText;
    engine::Ref<engine::GameObject> levelUpIcon;
    engine::Ref<engine::ui::Text> levelUp_LevelText;
    // Reward tiles: each with a text child and a canvas group.
    engine::Ref<engine::GameObject> goldReward;
    engine::Ref<engine::GameObject> cashReward;
    engine::Ref<engine::ui::Button> collectReward;
    engine::Ref<engine::ui::Button> doubleReward;
    engine::Ref<engine::GameObject> unlockedElementsGO;
    engine::Ref<engine::ui::Text> unlockedElementsText;

    // From a level-up until the panel's reward buttons have appeared.
    bool isLeveledUp = false;

    // Adds experience and raises at most one level.
    void GainExp(int amount, bool applyExpBoost = false);
    bool HasLevel(int target) const;
    Rank GetUserRank(int level) const;
    // The rank of the saved level while a player is logged in; otherwise the rank of level 1.
    Rank UserRank() const;
    // The title of the level's rank ("BEGINNER" ... "LEGENDARY").
    std::string GetUserRankString(int level) const;
    // How far into the current level, in whole percent.
    int LevelProgress() const;
    int CashReward(int level) const;
    int GoldReward(int level) const;
    static bool IsOnMainMenu();
    // Pays the reward of the saved level (twice when doubled) and closes the panel.
    void CollectRewards(bool isDoubleRewarded);
    void OnClickDoubleReward();

    void RegisterForLogin() override;
    void OnResetForLogin() override {}

    void Awake() override;
    void Start() override;

private:
    void CheckLevel();
    void LevelUp();
    void CheckUnlockedElements(int level);
    std::vector<UnlockedElement> GetUnlockedElements(int level) const;
    void UpdateUI();
    void LevelUpAnimation(int level);
    void OpenLevelUpMenu();
    void FadeIn(engine::GameObject& target);
    void FadeOut(engine::GameObject& target);
    void DoubleRewarded();
    engine::audio::AudioSource* LevelUpSound();

    bool rankChangedAtLevelUp = false;
    // The rewards of the open panel were paid; a second press pays nothing.
    bool rewardsCollected = false;
    engine::Ref<engine::audio::AudioSource> audioSource;
    bool audioSourceLookedUp = false;
};
