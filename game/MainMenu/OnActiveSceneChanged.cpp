/*
 * Applies the current active scene once on waking, since no event comes for it, and after that
 * follows activeSceneChanged until the object is destroyed.
 */
#include "MainMenu/OnActiveSceneChanged.h"

#include "engine/core/SceneManager.h"

void OnActiveSceneChanged::Awake() {
    mySceneName = gameObject().scene().name();
    ReloadOpenObject(engine::SceneManager::GetActiveScene().name());
    engine::Ref<OnActiveSceneChanged> self(this);
    engine::SceneManager::activeSceneChanged.Add(this, [self](engine::Scene&, engine::Scene& next) {
        if (self) self->ReloadOpenObject(next.name());
    });
}

void OnActiveSceneChanged::OnDestroy() {
    // The handler is registered under this object, so it has to leave with it.
    engine::SceneManager::activeSceneChanged.Remove(this);
}

void OnActiveSceneChanged::ReloadOpenObject(const std::string& nextSceneName) {
    const bool isOwn = nextSceneName == mySceneName;
    if (isActiveOpenObject) isActiveOpenObject->SetActive(isOwn);
    onChanged.Invoke(isOwn);
}
