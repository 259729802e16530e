#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/StaticEvent.h"

// The main-menu scene's manager.
class MainMenuManager : public SingletonComponent<MainMenuManager> {
public:
    // Raised with the new user name when the player changes it.
    static inline engine::StaticEvent<const std::string&> OnUserNameChanged;

    // For a player signed in through the game services (a sign-in id longer than 6 characters) who
    // has no server user id yet (empty or at most 3 characters), asks the web server for one; the web
    // client stores it and saves. Nothing is reported.
    void GetUserIDFromServer();

    void Awake() override;
    void Start() override;
};
