#pragma once
#include "UI/Windows/EventCompletedScreen.h"

// The result of a finished parkour course: the reward and the experience.
class ParkourEventCompletedScreen : public TwoRowEventCompletedScreen<ParkourEventCompletedScreen> {
public:
    static constexpr auto kHubList = &InGameManager::openParkourEventCompletedScreen;
    static constexpr Place kPlace = Place::ParkourEventCompletedScreen;
    static constexpr bool kRowsRiseFirst = false;

    // Hides the content and clears the panel's alpha; no code calls it.
    void Close();
};
