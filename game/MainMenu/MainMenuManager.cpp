#include "MainMenu/MainMenuManager.h"

#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Time.h"
#include "engine/realtime/RealtimeService.h"

void MainMenuManager::Awake() {
    SingletonComponent<MainMenuManager>::Awake();
    engine::Time::SetTimeScale(1);
    // The menu is never in a room.
    if (engine::realtime::Realtime::IsConnected()) engine::realtime::Realtime::Disconnect();
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
}

void MainMenuManager::Start() {
    GetUserIDFromServer();
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->logined || !save->loginInfo ||
        save->loginInfo->loginMethod == LoginInfo::LoginMethod::None)
        return;
    auto data = SaveSystem::PlayerData();
    if (data && !data->TutorialData()->TutorialCompleted())
        if (MainMenuTutorialManager* tutorial = MainMenuTutorialManager::Instance())
            tutorial->StartTutorial();
}

void MainMenuManager::GetUserIDFromServer() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->logined || !save->loginInfo) return;
    const LoginInfo& login = *save->loginInfo;
    if (login.loginMethod != LoginInfo::LoginMethod::PlayGames &&
        login.loginMethod != LoginInfo::LoginMethod::GameCenter)
        return;
    if (login.authID.size() <= 6) return;
    auto playerData = SaveSystem::PlayerData();
    if (!playerData || playerData->UserID().size() > 3) return;
    if (WebServerCommunication* web = WebServerCommunication::Instance())
        web->GetUserIDAndSetIt(login.authID, {});
}
