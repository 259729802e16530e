/*
 * Turns save data and the number of level buttons into a horizontal scroll position, then jumps or
 * tweens the scroll view there. The overload without arguments finds the level and passes its
 * index to the other overload. The first request is held back by a routine, which sets isInited
 * and repeats the call. Later requests move the view straight away, and each one kills the scroll
 * still running.
 */
#include "UI/MainMenu/MapEnsureVisible.h"

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/ParkingLevelsUIManager.h"
#include "Utilities/ReMapper.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void MapEnsureVisible::Awake() {
    if (!scrollRect) scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void MapEnsureVisible::CenterOnItem() {
    auto data = SaveSystem::PlayerData();
    const auto levelData = data ? data->LevelSystemData() : nullptr;
    // Looks for the first unlocked level followed by a locked one, so with levels 0 to 6 unlocked
    // it centres on 6. When no index up to 499 fits, -1 gives position 0.
    for (int i = 0; i < 500; ++i)
        if (SaveSystemExtensions::CheckParkingLevelIsUnlocked(levelData, i) &&
            !SaveSystemExtensions::CheckParkingLevelIsUnlocked(levelData, i + 1)) {
            CenterOnItem(i);
            return;
        }
    CenterOnItem(-1);
}

float MapEnsureVisible::TargetPosition(int levelIndex) const {
    const int a = levelIndex + 1;
    const int n = levels ? static_cast<int>(levels->levels.size()) : 0;
    // With 20 levels, indices up to 3 stay at 0 and indices from 15 on go to 1; index 9 passes 10
    // in the range 4 to 16. This test comes first, so an empty list also gives 0.
    if (a < 5) return 0;
    if (a >= n - 4) return 1;
    return ReMapper::ReMap(static_cast<float>(a), 4, static_cast<float>(n - 4), 0, 1, true);
}

float MapEnsureVisible::Duration(int levelIndex) const {
    const int n = levels ? static_cast<int>(levels->levels.size()) : 0;
    return ReMapper::ReMap(static_cast<float>(levelIndex + 1), 1, static_cast<float>(n), 0, animTime, true);
}

void MapEnsureVisible::CenterOnItem(int levelIndex) {
    if (!isInited) {
        StartRoutine(CenterAfterLayout(levelIndex));
        return;
    }
    if (!scrollRect) return;
    const float target = TargetPosition(levelIndex);
    // Must precede the snap branch too, or a running tween would overwrite the position set there.
    scrollTween_.Kill();
    if (snap) {
        scrollRect->SetHorizontalNormalizedPosition(target);
        return;
    }
    // The tween holds this Ref instead of the component and tests it at each read and write.
    engine::Ref<engine::ui::ScrollRect> view = scrollRect;
    scrollTween_ = engine::tween::To([view] { return view ? view->horizontalNormalizedPosition() : 0.0f; },
                                     [view](float x) {
                                         if (view) view->SetHorizontalNormalizedPosition(x);
                                     },
                                     target, Duration(levelIndex));
}

engine::Routine MapEnsureVisible::CenterAfterLayout(int levelIndex) {
    // The map's layout settles over two frames.
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // Set before the call below, which would otherwise start another waiting routine instead of
    // scrolling.
    isInited = true;
    CenterOnItem(levelIndex);
}

void MapEnsureVisible::ResetScrollRect() {
    scrollTween_.Kill();
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
}
