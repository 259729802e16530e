#pragma once
#include "UI/Windows/EventCompletedScreen.h"

// The result of a finished checkpoint race: the reward and the experience.
class CheckpointEventCompletedScreen : public TwoRowEventCompletedScreen<CheckpointEventCompletedScreen> {
public:
    static constexpr auto kHubList = &InGameManager::openCheckpointEventCompletedScreen;
    static constexpr Place kPlace = Place::CheckpointEventCompletedScreen;
    static constexpr bool kRowsRiseFirst = true;

    // Hides the content; no code calls it.
    void Close();
};
