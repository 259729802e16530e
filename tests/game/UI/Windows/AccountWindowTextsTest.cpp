/*
 * Loads the real main menu scene and checks that the texts used by the three account popups exist
 * in the language table for each available language. The keys come from two places: a fixed set
 * that code looks up, and the ids of the label components found under the popups. Both go into one
 * set, which is then checked against the table. A last pass compares the labels of the cloud sync
 * popup with the text the table returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Core/Initializer.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/EnterPromotionCodePopup.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"

namespace {
// The keys the account popups look up in code (their labels are found in the scene).
const std::set<std::string> kKeysLookedUp = {"thereWasEnErrorWhileLoggingIn",
                                             "warning",
                                             "aProfileFoundWithThisName",
                                             "yes",
                                             "no",
                                             "youHaveAlreadyTakenThisPromotion",
                                             "connectionError",
                                             "unknownError",
                                             "PromoNotFound",
                                             "PromoSoldOut",
                                             "GameVersionNotSupportingForThisPromo"};
}  // namespace

TEST(AccountWindowTexts, EveryTextOfTheAccountPopupsIsInTheTableInAllNineLanguages) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    Initializer::Initialized = true;
    {
        // The flag is set while DeferAwake is alive, and the scope closes before the menu scene
        // loads, so the manager is ready and survives that load.
        engine::DeferAwake wakeOnceWired;
        world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>().isDontDestroyOnLoad =
            true;
    }
    world.LoadScene(GameScenes::MainMenu);
    world.Step();
    LanguageManager& language = *LanguageManager::Instance();
    language.Init();
    world.Step();

    std::set<std::string> keys = kKeysLookedUp;
    std::vector<SwitchTextWithLanguage*> labels;
    for (engine::GameObject* popup :
         {&CloudSyncPopup::Instance()->gameObject(), &EnterPromotionCodePopup::Instance()->gameObject(),
          &PromoRewardedPopup::Instance()->gameObject()})
        for (SwitchTextWithLanguage* label : popup->GetComponentsInChildren<SwitchTextWithLanguage>(true)) {
            // The set merges an id shared by several labels or already in the fixed list, while
            // the vector keeps every label for the count below.
            keys.insert(label->id);
            labels.push_back(label);
        }
    // Without a minimum count the test could pass with hardly any label found, for example if the
    // popups' children moved elsewhere.
    ASSERT_GE(labels.size(), 8u);
    for (const std::string& key : keys) {
        // The entry is searched for first, so a missing key fails with its own message and ends
        // the test, while a missing translation is reported per language as "NAN" and the loop
        // goes on.
        auto entry = std::find_if(language.localizations.begin(), language.localizations.end(),
                                  [&](const LanguageManager::LanguageDataClass& e) { return e.id == key; });
        ASSERT_NE(entry, language.localizations.end()) << "the table lacks the key " << key;
        for (LanguageType type : language.availableLanguages)
            EXPECT_NE(language.GetValue(key, type), "NAN") << key << " in " << LanguageTypeName(type);
    }
    // The labels of the popup open now show their texts.
    for (SwitchTextWithLanguage* label :
         CloudSyncPopup::Instance()->gameObject().GetComponentsInChildren<SwitchTextWithLanguage>())
        EXPECT_EQ(label->text->text(), language.GetValue(label->id)) << label->id;
}
