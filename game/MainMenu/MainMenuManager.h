#pragma once
#include <filesystem>

#include "Utilities/SingletonComponent.h"
#include "engine/core/StaticEvent.h"

// The main-menu scene's manager: resets the clock and marks the scene when it wakes; when it starts
// it records the game's version, starts the tutorial of a new player, selects a car when none is,
// asks the web server for a user id and offers the compensation for retired sticker pictures.
class MainMenuManager : public SingletonComponent<MainMenuManager> {
public:
    using OnChangedUsernameDelegate = engine::StaticEvent<>;
    // Raised after the player's user name has changed.
    static inline OnChangedUsernameDelegate OnChangedUsername;
    static void InvokeOnChangedUsername();

    // Money paid for each retired sticker picture of a catalogue car.
    static constexpr int MoneyPerOldDecal = 6000;
    // The folder the retired sticker system kept its pictures in.
    static std::filesystem::path OldDecalFolder();

    // For a player signed in through the game services (a sign-in id longer than 6 characters) who
    // has no server user id yet (empty or at most 3 characters), asks the web server for one; the web
    // client stores it and saves. Nothing is reported.
    void GetUserIDFromServer();
    // Players who still have pictures of the retired sticker system get 6000 Money for each picture
    // of a catalogue car: a dialog offers it, its button pays, and only then is the folder deleted
    // (links inside it are removed, never followed). A folder worth nothing is deleted at once.
    void GiveAwardsToUsersWhoUsedOldDecalSystem();

    void Awake() override;
    void Start() override;
};
