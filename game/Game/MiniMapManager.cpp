/*
 * Shows cars as indicators on a map picture and moves one shared map view between a small and a
 * maximized frame. Awake decides whether the map runs at all, then Start works out the
 * ground-to-map transform and opens the small form. From then on LateUpdate walks the list of
 * players each frame, converts world positions to picture units, places and turns the indicators,
 * and drops entries whose car is gone. In the small form it also moves the picture's pivot to the
 * local car, so that the map slides beneath a car that stays put.
 */
#include "Game/MiniMapManager.h"

#include <cmath>

#include "Core/Initializer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "Utilities/ReMapper.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"

namespace {
using engine::Vector2;
using engine::ui::RectTransform;

// Accepts null and touches the object only when its state differs, so it can be called every
// frame.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// A copy of an interface element: its rectangle and picture, and those of its children.
RectTransform& CopyElement(const RectTransform& original, engine::Transform& parent) {
    const engine::GameObject& from = original.gameObject();
    engine::GameObject& copy = parent.gameObject().CreateChild(from.name());
    auto& rect = RectTransform::Of(copy);
    rect.SetAnchorMin(original.anchorMin());
    rect.SetAnchorMax(original.anchorMax());
    rect.SetPivot(original.pivot());
    rect.SetSizeDelta(original.sizeDelta());
    rect.SetAnchoredPosition(original.anchoredPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    if (const auto* image = from.GetComponent<engine::ui::Image>()) {
        auto& picture = copy.AddComponent<engine::ui::Image>();
        picture.SetSprite(image->sprite());
        picture.SetColor(image->color());
        picture.SetRaycastTarget(image->raycastTarget());
    }
    // A child without a rectangle is left out together with everything beneath it.
    for (engine::Transform* child : original.transform().children())
        if (const auto* childRect = child->gameObject().GetComponent<RectTransform>())
            CopyElement(*childRect, copy.transform());
    // The template is hidden in Awake, so a copy comes out hidden too and AddPlayer has to switch
    // it on.
    copy.SetActive(from.activeSelf());
    return rect;
}

// The limit is on the squared distance, so points closer than 0.00001 units count as equal and the
// layout is not written again for rounding noise.
bool Near(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// The map's size in interface units.
Vector2 PictureSize(const engine::Ref<RectTransform>& picture) {
    return picture ? picture->sizeDelta() : Vector2{};
}
}  // namespace

// ---- Cars -----------------------------------------------------------------------------------------

void MiniMapManager::AddPlayer(engine::Transform& playerTransform, bool isLocalPlayer) {
    // A car refused here is not remembered; the caller has to add it again once the map can take
    // it.
    if (!isMiniMapActive || removed_ || !localPlayerIndicator || !texturePackTransform) return;
    for (const auto& p : players)
        if (p.playerTransform.get() == &playerTransform) return;
    // Indicator positions are measured on the picture, so the local indicator must be its child,
    // as the copies are.
    if (localPlayerIndicator->transform().parent() != &texturePackTransform->transform())
        localPlayerIndicator->transform().SetParent(&texturePackTransform->transform(), false);
    PlayerIndicatorData entry;
    entry.playerTransform = &playerTransform;
    entry.isLocalPlayer = isLocalPlayer;
    if (isLocalPlayer) {
        entry.indicatorTransform = localPlayerIndicator;
    } else if (otherPlayerIndicator) {
        RectTransform& copy = CopyElement(*otherPlayerIndicator, texturePackTransform->transform());
        copy.gameObject().SetName(otherPlayerIndicator->gameObject().name() + " (" +
                                  playerTransform.gameObject().name() + ")");
        entry.indicatorTransform = &copy;
    }
    // Without a template, a remote car is still listed but has no indicator, and LateUpdate passes
    // over it.
    if (entry.indicatorTransform) entry.indicatorTransform->gameObject().SetActive(true);
    if (isLocalPlayer) localPlayerTransform = &playerTransform;
    players.push_back(std::move(entry));
}

// Entries after the index move down by one, so a loop that removes while it walks must run from
// the back.
void MiniMapManager::RemoveEntry(size_t index) {
    PlayerIndicatorData& entry = players[index];
    if (entry.indicatorTransform) {
        // The local indicator is the map's own and waits for the next local car.
        if (entry.indicatorTransform.get() == localPlayerIndicator.get())
            entry.indicatorTransform->gameObject().SetActive(false);
        else
            engine::Destroy(&entry.indicatorTransform->gameObject());
    }
    players.erase(players.begin() + static_cast<long>(index));
}

void MiniMapManager::AddLocalPlayerCamera(engine::Transform& cameraTransform) {
    localPlayerCameraTransform = &cameraTransform;
}

// ---- The two forms --------------------------------------------------------------------------------

void MiniMapManager::PutViewUnder(RectTransform* parent) {
    // With no parent given, the view stays where it is but is still stretched and shown.
    if (!mapRectTransform) return;
    if (parent) mapRectTransform->transform().SetParent(&parent->transform(), false);
    // Anchors in opposite corners with a zero size delta make the view fill its frame, whatever
    // size that frame has.
    mapRectTransform->SetAnchorMin({0, 0});
    mapRectTransform->SetAnchorMax({1, 1});
    mapRectTransform->SetSizeDelta({0, 0});
    mapRectTransform->SetAnchoredPosition({0, 0});
    mapRectTransform->gameObject().SetActive(true);
}

// Serves both as the first setup, called from Start, and as the way back from the maximized form.
// Each call returns to the default zoom step, so a step the player had chosen is not kept.
void MiniMapManager::MinimizeMinimap() {
    if (!isMiniMapActive) return;
    if (simpleZoom) simpleZoom->useTouchInput = false;
    isMaximized = false;
    curZoomIndexForSmallMiniMap = defaultZoomIndexForSmallMiniMap;
    if (mainCanvas) mainCanvas->SetEnabled(true);
    PutViewUnder(mapParentForSmallMiniMap.get());
    SetShown(smallMiniMap.get(), true);
    SetShown(maximizedMiniMap.get(), false);
    if (zoomsForSmallMiniMap.empty()) {
        engine::Log::Warning("MiniMapManager: the small map has no zoom steps");
    } else {
        // A default step beyond the list falls back to its last step.
        const int last = static_cast<int>(zoomsForSmallMiniMap.size()) - 1;
        // With three steps the last index is 2, so a default of 5 and one of -1 both become 2.
        if (curZoomIndexForSmallMiniMap < 0 || curZoomIndexForSmallMiniMap > last)
            curZoomIndexForSmallMiniMap = last;
        if (simpleZoom) {
            // The first and last steps serve as the zoom limits, so the list has to run from the
            // smallest zoom to the largest.
            simpleZoom->SetMinZoom(zoomsForSmallMiniMap.front());
            simpleZoom->SetMaxZoom(zoomsForSmallMiniMap.back());
            simpleZoom->SetCurrentZoom(
                zoomsForSmallMiniMap[static_cast<size_t>(curZoomIndexForSmallMiniMap)]);
        }
    }
    // Dragging is off because LateUpdate sets the picture's position and pivot itself while the
    // map is small.
    if (multiTouchScrollRect) {
        multiTouchScrollRect->SetHorizontal(false);
        multiTouchScrollRect->SetVertical(false);
    }
}

void MiniMapManager::MaximizeMinimap() {
    if (!isMiniMapActive) return;
    if (simpleZoom) simpleZoom->useTouchInput = true;
    isMaximized = true;
    PutViewUnder(maximizedMiniMap ? maximizedMiniMap->GetComponent<RectTransform>() : nullptr);
    SetShown(maximizedMiniMap.get(), true);
    SetShown(smallMiniMap.get(), false);
    // Comes after the view has moved, since being last only counts against the siblings present at
    // that moment.
    if (closeButtonForMaximizedMiniMap) closeButtonForMaximizedMiniMap->SetAsLastSibling();
    if (simpleZoom) {
        simpleZoom->SetMinZoom(minZoomForMaximizedMiniMap);
        simpleZoom->SetMaxZoom(maxZoomForMaximizedMiniMap);
        // Opens at the smallest zoom, showing as much of the map as the limits permit.
        simpleZoom->SetCurrentZoom(minZoomForMaximizedMiniMap);
    }
    if (multiTouchScrollRect) {
        multiTouchScrollRect->SetHorizontal(true);
        multiTouchScrollRect->SetVertical(true);
    }
}

void MiniMapManager::OnClickZoomForSmallMiniMap() {
    if (zoomsForSmallMiniMap.empty()) return;
    // The step moves on before the check, so three steps run 0, 1, 2, 0. The test below zero
    // covers the public index having been set from outside.
    ++curZoomIndexForSmallMiniMap;
    if (curZoomIndexForSmallMiniMap < 0 ||
        curZoomIndexForSmallMiniMap >= static_cast<int>(zoomsForSmallMiniMap.size()))
        curZoomIndexForSmallMiniMap = 0;
    if (!simpleZoom) return;
    simpleZoom->zoomPivot = {0.5f, 0.5f};
    simpleZoom->ZoomTo(zoomsForSmallMiniMap[static_cast<size_t>(curZoomIndexForSmallMiniMap)],
                       kZoomStepDuration);
}

// ---- Ground to map --------------------------------------------------------------------------------

void MiniMapManager::CalculateTransformationMatrix() {
    // Example: a safe area centred on x 100, z 50 with scale 400 by 200, and a picture of 800 by
    // 400. The pivot is (200, 100), the offset (-100, -50), the scale (2, 2) and the translation
    // (-400, -200). A car at x 150, z 50 gives ground (250, 100) and map point (100, 0): 50 to the
    // side of the centre becomes 100 picture units.
    if (!miniMapSafeAreaTransform) return;
    const engine::Vector3 scale = miniMapSafeAreaTransform->localScale();
    // A mirrored safe area has a negative scale, and only its size matters here.
    const float sx = std::fabs(scale.x), sz = std::fabs(scale.z);
    changedSafeAreaPivot = {sx / 2, sz / 2};
    const engine::Vector3 centre = miniMapSafeAreaTransform->position();
    miniMapSafeAreaOffset = {-centre.x, -centre.z};
    const Vector2 size = PictureSize(texturePackTransform);
    // A flat safe area maps everything onto the picture's centre line instead of dividing by zero.
    transformationMatrix.scale = {sx > 0 ? size.x / sx : 0, sz > 0 ? size.y / sz : 0};
    transformationMatrix.translation = {-size.x / 2, -size.y / 2};
    if (sx <= 0 || sz <= 0) engine::Log::Warning("MiniMapManager: the safe area has no size");
}

// Shifts the position so that the area's low corner becomes zero, then scales it and moves the
// origin to the picture's centre. It uses the values last set by CalculateTransformationMatrix,
// which must have run before. Nothing is clamped, so a car outside the area gets a point beyond
// the picture's edge.
Vector2 MiniMapManager::WorldPositionToMapPosition(const engine::Transform& worldTransform) const {
    const engine::Vector3 at = worldTransform.position();
    const Vector2 ground{at.x + changedSafeAreaPivot.x + miniMapSafeAreaOffset.x,
                         at.z + changedSafeAreaPivot.y + miniMapSafeAreaOffset.y};
    return transformationMatrix.MultiplyPoint(ground);
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void MiniMapManager::Awake() {
    SetInstance();
    if (!Initializer::Initialized) {
        // Start, LateUpdate and AddPlayer test this flag, so they do nothing should they still be
        // called on the object being destroyed.
        removed_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    // The fixed indicator waits for a local car; the other one is only a pattern to copy and is
    // itself never shown by this class.
    if (localPlayerIndicator) localPlayerIndicator->gameObject().SetActive(false);
    if (otherPlayerIndicator) otherPlayerIndicator->gameObject().SetActive(false);
    const GameModeManager* modes = GameModeManager::Instance();
    // With no mode manager the map stays on.
    isMiniMapActive = !(modes && modes->gameMode == GameModeManager::GameMode::DRIFT);
}

void MiniMapManager::Start() {
    if (removed_) return;
    if (!isMiniMapActive) {
        gameObject().SetActive(false);
        SetShown(uiContent.get(), false);
        return;
    }
    SetShown(uiContent.get(), true);
    // AddPlayer relies on the active flag, which Awake has already set. The reference is cleared
    // afterwards so that a later map does not adopt the same car again.
    if (LocalPlayerToAdd) AddPlayer(*LocalPlayerToAdd.get(), true);
    LocalPlayerToAdd.get().reset();
    const Vector2 size = PictureSize(texturePackTransform);
    // A picture of 800 by 400 gives -400 to 400 and -200 to 200, the range the transform yields
    // for points inside the safe area.
    mapInfoForLocalPlayerIndicator = {-size.x / 2, size.x / 2, -size.y / 2, size.y / 2};
    if (texturePackTransform)
        miniMapViewport =
            texturePackTransform->transform().parent()
                ? texturePackTransform->transform().parent()->gameObject().GetComponent<RectTransform>()
                : nullptr;
    CalculateTransformationMatrix();
    MinimizeMinimap();
}

void MiniMapManager::LateUpdate() {
    if (!isMiniMapActive || removed_) return;
    // The safe area may be moved while the game runs in a development build.
    if (engine::Application::isDevelopmentBuild()) CalculateTransformationMatrix();
    // Only the content is hidden, so this method can show it again in the first frame that has a
    // car.
    if (players.empty()) {
        SetShown(uiContent.get(), false);
        return;
    }
    SetShown(uiContent.get(), true);

    if (miniMapViewport) {
        engine::Transform& view = miniMapViewport->transform();
        // The level position is the default, so a maximized map, or one lacking the local car or
        // its camera, turns back upright.
        engine::Quaternion turn = engine::Quaternion::identity();
        if (localPlayerTransform && localPlayerCameraTransform && !isMaximized) {
            const engine::Vector3 own = view.localEulerAngles();
            turn = engine::Quaternion::Euler(own.x, own.y, localPlayerCameraTransform->eulerAngles().y);
        }
        // Skips differences too small to see, which spares a needless layout change each frame.
        if (engine::Quaternion::Angle(view.localRotation(), turn) > 1e-3f) view.SetLocalRotation(turn);
    }

    const float fixScale =
        isMaximized ? fixScaleForPlayerIndicatorInMaximizedMap : fixScaleForPlayerIndicatorInSmallMap;
    // Runs from the back so that RemoveEntry shifts only entries already handled. Testing before
    // the decrement keeps the unsigned index from wrapping, also when the list is empty.
    for (size_t i = players.size(); i-- > 0;) {
        PlayerIndicatorData& entry = players[i];
        if (!entry.playerTransform) {
            RemoveEntry(i);
            continue;
        }
        RectTransform* indicator = entry.indicatorTransform.get();
        if (!indicator) continue;
        engine::Transform& mark = indicator->transform();
        // Indicators keep their size whatever the zoom; a parent scaled to nothing leaves them be.
        const engine::Transform* parent = mark.parent();
        // The parent's scale carries the zoom. With a fix scale of 1 and a parent scale of 4 the
        // mark gets 0.25, and 0.25 times 4 is 1 again.
        const float parentScale = parent ? parent->localScale().x : 1.0f;
        if (parentScale != 0 && std::isfinite(parentScale)) {
            const float s = fixScale / parentScale;
            if (mark.localScale().x != s) mark.SetLocalScale({s, s, 1});
        }
        const Vector2 p = WorldPositionToMapPosition(*entry.playerTransform);
        if (!Near(indicator->anchoredPosition(), p)) indicator->SetAnchoredPosition(p);

        if (entry.isLocalPlayer && !isMaximized && texturePackTransform) {
            const auto& border = mapInfoForLocalPlayerIndicator;
            // The car's place on the picture becomes a fraction of its size: on a picture 800
            // wide, x 200 gives (200 + 400) / 800 = 0.75. With the anchored position held at zero,
            // that point of the picture rests on the anchor, so the map moves and the car does
            // not.
            const Vector2 pivot{ReMapper::ReMap(p.x, border.xMin, border.xMax, 0, 1, true),
                                ReMapper::ReMap(p.y, border.yMin, border.yMax, 0, 1, true)};
            if (!Near(texturePackTransform->anchoredPosition(), {0, 0}))
                texturePackTransform->SetAnchoredPosition({0, 0});
            if (!Near(texturePackTransform->pivot(), pivot)) texturePackTransform->SetPivot(pivot);
        }

        // The remainder keeps its sign, so -90 is brought to 270 and the heading stays between 0
        // and 360.
        float yaw = std::fmod(entry.playerTransform->eulerAngles().y, 360.0f);
        if (yaw < 0) yaw += 360.0f;
        // The minus cancels the turn of the small map. With car and camera both heading 90 and no
        // matrix rotation, the view turns by 90 and the mark by -90, so the mark points straight
        // up.
        const engine::Quaternion heading = engine::Quaternion::Euler(0, 0, -(yaw + matrixRotation.y));
        if (engine::Quaternion::Angle(mark.localRotation(), heading) > 1e-3f) mark.SetLocalRotation(heading);
    }
}
