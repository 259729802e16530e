#pragma once
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Transform.h"
#include "engine/kits/SimpleZoom.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"

// The map in the corner of a map scene, with one indicator per car: the fixed one for the local
// car and a copy of a template for every other car of a multiplayer room. Small, it follows the
// local car and turns with the camera's heading; maximized, the player pans and zooms it. The
// safe area, a scene object, gives the ground rectangle that maps linearly onto the map picture.
// It is off in drift levels.
class MiniMapManager : public SingletonComponent<MiniMapManager> {
public:
    struct PlayerIndicatorData {
        // Weak: a car that is destroyed leaves the map in the next frame.
        engine::Ref<engine::Transform> playerTransform;
        engine::Ref<engine::ui::RectTransform> indicatorTransform;
        bool isLocalPlayer = false;
    };

    // Minus and plus half of the map picture's size.
    struct MapBorderInfoForLocalPlayerIndicator {
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    };

    // The ground-to-map transform: a scale, then a translation (it has no rotation).
    struct TransformationMatrix {
        engine::Vector2 scale{0, 0};
        engine::Vector2 translation{0, 0};
        engine::Vector2 MultiplyPoint(engine::Vector2 p) const {
            return {p.x * scale.x + translation.x, p.y * scale.y + translation.y};
        }
    };

    // Seconds of the small map's animated zoom step.
    static constexpr float kZoomStepDuration = 0.15f;

    engine::Ref<engine::GameObject> uiContent;
    engine::Ref<engine::ui::Canvas> mainCanvas;
    engine::Ref<engine::kits::SimpleZoom> simpleZoom;
    engine::Ref<engine::ui::ScrollRect> multiTouchScrollRect;
    engine::Ref<engine::ui::RectTransform> localPlayerIndicator;
    engine::Ref<engine::ui::RectTransform> otherPlayerIndicator;
    // Its world position is the centre and the absolute values of its local scale x and z the size
    // of the mapped ground rectangle.
    engine::Ref<engine::Transform> miniMapSafeAreaTransform;
    engine::Ref<engine::ui::RectTransform> texturePackParent;
    // The map picture: its size delta is the map's size in interface units; indicators are its
    // children.
    engine::Ref<engine::ui::RectTransform> texturePackTransform;
    engine::Ref<engine::Transform> closeButtonForMaximizedMiniMap;
    engine::Ref<engine::GameObject> smallMiniMap;
    engine::Ref<engine::GameObject> maximizedMiniMap;
    // The map view that moves between the two frames.
    engine::Ref<engine::ui::RectTransform> mapRectTransform;
    engine::Ref<engine::ui::RectTransform> mapParentForSmallMiniMap;
    int coloumnCount = 3;
    int rowCount = 3;
    // The map tiles, row by row from the bottom.
    std::vector<std::vector<engine::ui::SpriteHandle>> mapSprites;
    float fixScaleForPlayerIndicatorInSmallMap = 1;
    float fixScaleForPlayerIndicatorInMaximizedMap = 1;
    int defaultZoomIndexForSmallMiniMap = 1;
    int curZoomIndexForSmallMiniMap = 0;
    std::vector<float> zoomsForSmallMiniMap;
    float minZoomForMaximizedMiniMap = 1;
    float maxZoomForMaximizedMiniMap = 6;
    // A local car that appeared before the map existed, added when the map starts. Weak: a car
    // destroyed before any map came (the garage's) is never adopted.
    static inline engine::RuntimeLocal<engine::Ref<engine::Transform>> LocalPlayerToAdd;
    // Its y value is added to every car's heading on the map.
    engine::Vector3 matrixRotation{0, 0, 0};
    std::vector<PlayerIndicatorData> players;
    bool isMiniMapActive = true;
    bool isMaximized = false;
    MapBorderInfoForLocalPlayerIndicator mapInfoForLocalPlayerIndicator;
    engine::Ref<engine::ui::RectTransform> miniMapViewport;
    engine::Ref<engine::Transform> localPlayerTransform;
    // The follow camera's transform, whose heading turns the small map.
    engine::Ref<engine::Transform> localPlayerCameraTransform;
    engine::Vector2 changedSafeAreaPivot{0, 0};
    engine::Vector2 miniMapSafeAreaOffset{0, 0};
    TransformationMatrix transformationMatrix;

    // Puts a car on the map; a car already listed is not added twice.
    void AddPlayer(engine::Transform& playerTransform, bool isLocalPlayer);
    void AddLocalPlayerCamera(engine::Transform& cameraTransform);
    // The small map's zoom button: the next zoom step, after the last the first.
    void OnClickZoomForSmallMiniMap();
    void MaximizeMinimap();
    void MinimizeMinimap();
    void CalculateTransformationMatrix();
    // Where a car stands on the map picture, in interface units from the picture's centre.
    engine::Vector2 WorldPositionToMapPosition(const engine::Transform& worldTransform) const;

    void Awake() override;
    void Start() override;
    // The frame's work runs after every frame update: indicators follow their cars.
    void LateUpdate() override;

private:
    void PutViewUnder(engine::ui::RectTransform* parent);
    void RemoveEntry(size_t index);
    bool removed_ = false;
};
