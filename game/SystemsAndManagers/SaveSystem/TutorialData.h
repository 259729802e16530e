#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// Which tutorials the player has completed.
class TutorialData {
public:
    // The main-menu tutorial.
    bool TutorialCompleted() const { return tutorialCompleted_; }
    void SetTutorialCompleted(bool value);
    bool FreeDriveTutorialCompleted() const { return freeDriveTutorialCompleted_; }
    void SetFreeDriveTutorialCompleted(bool value);
    // The first driving tutorial.
    bool InGameTutorialCompleted() const { return inGameTutorialCompleted_; }
    void SetInGameTutorialCompleted(bool value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "TutorialCompleted", [this] { return TutorialCompleted(); },
            [this](bool x) { SetTutorialCompleted(x); });
        v.Member(
            "FreeDriveTutorialCompleted", [this] { return FreeDriveTutorialCompleted(); },
            [this](bool x) { SetFreeDriveTutorialCompleted(x); });
        v.Member(
            "InGameTutorialCompleted", [this] { return InGameTutorialCompleted(); },
            [this](bool x) { SetInGameTutorialCompleted(x); });
    }

private:
    bool tutorialCompleted_ = false;
    bool freeDriveTutorialCompleted_ = false;
    bool inGameTutorialCompleted_ = false;
};

}  // namespace SaveSystemDataArchitecture
