/*
 * Lists the manager's active missions as rows and keeps the missions badge of the main menu in
 * step with them. While enabled, the screen is subscribed to the manager's change event; a change
 * recomputes the badge and, if the screen is open, the rows. Rows and missions are matched by
 * index, and rows are hidden and reused, not destroyed. Opening the screen refreshes the rows too,
 * so changes that arrive while it is closed show up then.
 */
#include "UI/Windows/DailyMissionsScreen.h"

#include <cmath>
#include <cstdio>

#include "Core/Initializer.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/MainScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

void DailyMissionsScreen::Awake() {
    if (spawnableMissionPrefab) {
        // Goes to the front because index 0 is the row that is never moved: the others are placed
        // relative to it.
        spawnedMissionPrefabs.insert(spawnedMissionPrefabs.begin(), spawnableMissionPrefab);
        spawnableMissionPrefab->gameObject().SetActive(false);
    }
}

void DailyMissionsScreen::Start() {
    OnUpdatedMissions();
}

void DailyMissionsScreen::OnEnable() {
    // Without a subscription the flag stays false, so OnDisable has nothing to remove and the next
    // enable tries again.
    if (!Initializer::Initialized) return;
    auto* manager = DailyMissionsManager::Instance();
    if (!manager) return;
    manager->OnUpdatedMissions.Add(this, [this] { OnUpdatedMissions(); });
    subscribed = true;
}

void DailyMissionsScreen::OnDisable() {
    if (subscribed)
        if (auto* manager = DailyMissionsManager::Instance()) manager->OnUpdatedMissions.Remove(this);
    subscribed = false;
}

void DailyMissionsScreen::OnShow(const WindowData&) {
    RefreshMissionsUI();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void DailyMissionsScreen::OnClickBackButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Back);
    MainScreen::Instance()->Open();
}

void DailyMissionsScreen::OnUpdatedMissions() {
    auto* manager = DailyMissionsManager::Instance();
    if (!manager) {
        // The badge keeps its last state in this case.
        PluginCenter::Send(AnalyticsEvents::DebugError(AnalyticsEvents::MissionListMissing));
        return;
    }
    bool claimable = false;
    for (const auto& mission : manager->activeMissions) {
        if (!mission) {
            PluginCenter::Send(AnalyticsEvents::DebugError(AnalyticsEvents::MissionEntryMissing));
            continue;
        }
        // One finished mission with an uncollected reward is enough; finished and collected ones
        // do not count.
        if (mission->IsCompleted() && !mission->collectedRewarded) claimable = true;
    }
    if (auto* panel = MainMenuTopPanel::Instance()) panel->ShowOrHideDailyMissionsNotifyObject(claimable);
    if (isOpen) RefreshMissionsUI();
}

void DailyMissionsScreen::RefreshMissionsUI() {
    auto* manager = DailyMissionsManager::Instance();
    if (!manager) return;
    const auto& missions = manager->activeMissions;
    // On the first refresh the list may hold just the placed row, so six missions against one row
    // lead to the rebuild below.
    bool same = spawnedMissionPrefabs.size() == missions.size();
    for (size_t i = 0; same && i < missions.size(); ++i) {
        const auto& row = spawnedMissionPrefabs[i];
        // A row that has not been set yet, or a null on either side, counts as different. The
        // in-place loop below relies on this when it dereferences the rows unchecked.
        same = row && row->activeMission && missions[i] && row->activeMission->Type() == missions[i]->Type();
    }
    if (same) {
        for (size_t i = 0; i < missions.size(); ++i) spawnedMissionPrefabs[i]->Set(missions[i]);
        return;
    }
    // Hidden first, so that rows beyond the new number of missions stay hidden.
    for (auto& row : spawnedMissionPrefabs)
        if (row) row->gameObject().SetActive(false);
    engine::Transform* parent =
        spawnableMissionPrefab ? spawnableMissionPrefab->transform().parent() : nullptr;
    for (size_t i = 0; i < missions.size(); ++i) {
        if (!missions[i]) continue;
        if (i >= spawnedMissionPrefabs.size()) {
            engine::GameObject* made = engine::Instantiate(missionRowTemplate, parent);
            auto* row = made ? made->GetComponent<DailyMissionBehaviour>() : nullptr;
            if (!row) {
                engine::Log::Error("DailyMissionsScreen.RefreshMissionsUI : no row template \"" +
                                   missionRowTemplate + "\"");
                return;
            }
            spawnedMissionPrefabs.emplace_back(row);
        }
        auto& row = spawnedMissionPrefabs[i];
        if (!row) continue;
        // One below the other, from where the template stands.
        if (spawnableMissionPrefab && row != spawnableMissionPrefab) {
            auto& first = engine::ui::RectTransform::Of(spawnableMissionPrefab->gameObject());
            engine::Vector2 at = first.anchoredPosition();
            // With a row height of 100, row 2 stands (100 + 12) * 2 = 224 below the template.
            at.y -= (first.sizeDelta().y + kRowSpacing) * static_cast<float>(i);
            engine::ui::RectTransform::Of(row->gameObject()).SetAnchoredPosition(at);
        }
        row->gameObject().SetActive(true);
        row->Set(missions[i]);
    }
}

std::string DailyMissionsScreen::RemainingTimeText(float seconds) {
    // Fractions are cut off, so 59.9 shows 00:00:59. Whole days drop out of the hours: 90061
    // seconds are 25 h 1 min 1 s and show 01:01:01.
    long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (whole / 3600) % 24, (whole / 60) % 60,
                  whole % 60);
    return text;
}

void DailyMissionsScreen::Update() {
    if (!isOpen || !nextMissionsText) return;
    auto* manager = DailyMissionsManager::Instance();
    auto* language = LanguageManager::Instance();
    std::string label = language ? language->GetValue("nextMissions") : "NAN";
    nextMissionsText->SetText(label + ": " +
                              RemainingTimeText(manager ? manager->timeRemaniningForNextDay : 0));
}
