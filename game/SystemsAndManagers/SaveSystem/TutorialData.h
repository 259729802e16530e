/*
 * Holds three separate completion flags, each readable and writable on its own and all visible to
 * a visitor by name. No order between the tutorials is enforced here.
 */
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
    bool TutorialCompleted() const { return tutorialCompleted_.Get(); }
    void SetTutorialCompleted(bool value) { tutorialCompleted_.Set(value); }
    bool FreeDriveTutorialCompleted() const { return freeDriveTutorialCompleted_.Get(); }
    void SetFreeDriveTutorialCompleted(bool value) { freeDriveTutorialCompleted_.Set(value); }
    // The first driving tutorial.
    bool InGameTutorialCompleted() const { return inGameTutorialCompleted_.Get(); }
    void SetInGameTutorialCompleted(bool value) { inGameTutorialCompleted_.Set(value); }

    // The visitor receives the live fields, so it may change them. A new flag has to be listed
    // here too, or a visitor will not see it.
    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "TutorialCompleted", tutorialCompleted_);
        VisitField(v, "FreeDriveTutorialCompleted", freeDriveTutorialCompleted_);
        VisitField(v, "InGameTutorialCompleted", inGameTutorialCompleted_);
    }

private:
    // All three begin as not completed, so a new record counts every tutorial as still to do.
    Reported<bool> tutorialCompleted_{false};
    Reported<bool> freeDriveTutorialCompleted_{false};
    Reported<bool> inGameTutorialCompleted_{false};
};

}  // namespace SaveSystemDataArchitecture
