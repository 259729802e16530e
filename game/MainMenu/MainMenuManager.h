#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Event.h"

// The main-menu scene's manager.
class MainMenuManager : public SingletonComponent<MainMenuManager> {
public:
    // Raised with the new user name when the player changes it.
    static inline engine::Event<const std::string&> OnUserNameChanged;

    void Awake() override;
    void Start() override;
};
