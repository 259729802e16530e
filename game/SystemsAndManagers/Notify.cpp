/*
 * Looks up the notice's own components and, on closing, frees it for reuse and hides it.
 */
#include "SystemsAndManagers/Notify.h"

#include "engine/core/GameObject.h"

void Notify::CacheComponents() {
    _rectTransform = GetComponent<engine::ui::RectTransform>();
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

void Notify::Close() {
    isUseable = true;
    gameObject().SetActive(false);
}
