#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Car/VehicleController.h"
#include "UI/Game/MultiplayerInterface.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/realtime/NetworkView.h"

class CarBehaviour;
namespace engine {
class Renderer;
class Rigidbody;
}  // namespace engine

// The car's part in a multiplayer room: every copy starts hidden and frozen and becomes visible,
// dressed and ready once its owner's "PlayerData" has arrived; the owner streams the controller's
// driving state and the car's pose, and every other client's copy follows it smoothly; chat lines
// and notices travel as a call on the local car.
class PlayerNetwork : public engine::realtime::NetworkBehaviour, public engine::realtime::NetworkObservable {
public:
    static constexpr const char* PlayerDataKey = "PlayerData";
    static constexpr const char* RpcSendChatMessage = "RPCSendChatMessage";
    static constexpr const char* IdCardsFolder = "IdCards/";
    // The name cards a player may publish.
    static constexpr const char* KnownIdCardNames[] = {"Normal"};
    // The number of values of one stream packet.
    static constexpr std::size_t StreamValueCount = 31;

    // The owner's published data, as every client reads it.
    struct PublishedData {
        std::string username;
        int userLevel = 0;
        std::string carCustomizationData;
        std::string idCardName = "Normal";
    };
    // The local player's "PlayerData" text; none when no car is selected.
    static std::optional<std::string> BuildPlayerData();
    // Reads another player's "PlayerData"; none when it is not a JSON object of texts. An unknown
    // card name reads as "Normal".
    static std::optional<PublishedData> ParsePlayerData(const std::string& text);

    static inline engine::RuntimeLocal<engine::Ref<engine::Transform>> localPlayerTransform;
    static inline engine::RuntimeLocal<engine::Ref<PlayerNetwork>> localPlayerNetwork;

    bool isReady = false;
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Transform> idCardParentTransform;
    bool isMine = false;
    std::vector<engine::Ref<engine::Renderer>> allMeshes;

    // The mirrored driving state.
    float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0, clutchInput = 0,
          idleInput = 0;
    int gear = 0;
    int direction = 1;
    bool changingGear = false, semiAutomaticGear = false, engineRunning = false, canGoReverseNow = false;
    float engineHeat = 0;
    bool NGear = false;
    float launched = 0, speed = 0;
    bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false, highLightsOnLensFlare = false;
    VehicleController::HornStatus hornStatus = VehicleController::HornStatus::Off;
    int hornStatusForDetectChanging = 0;
    VehicleController::SignalMode signalMode = VehicleController::SignalMode::Null;
    int signalModeForDetectChanging = 0;
    VehicleController::BrakeLights brakeLights = VehicleController::BrakeLights::Off;
    int brakeLightsForDetectChanging = 0;
    bool driftMode = false;
    bool driftModeForDetectChanging = false;
    bool ABS = false, ESP = false, TCS = false, steeringHelper = false;

    // Smoothing towards the last packet.
    engine::Vector3 networkPosition;
    engine::Quaternion networkRotation;
    bool takeFirstForTransformSync = true;
    engine::Vector3 transformDirection;
    engine::Vector3 storedPosition;
    float transformDistance = 0;
    float transformAngle = 0;

    VehicleController* CarController();
    ::CarBehaviour* CarBehaviour();

    // From the car's CarBehaviour when it wakes in a room: hidden, frozen, and driven from here or
    // from the stream.
    void PrepareForReady();
    engine::Routine WaitForReceivePlayerData();

    void OnSerializeNetworkState(engine::realtime::NetworkStream& stream,
                                 const engine::realtime::MessageInfo& info) override;
    void OnChangedHornStatus(VehicleController::HornStatus status);
    void OnChangedSignal(VehicleController::SignalMode mode);
    void OnChangedBrakeLights(VehicleController::BrakeLights status);
    void OnChangedDriftMode(bool drift);

    // Sends the line to every client of the room, this one included.
    void SendChatMessage(const MultiplayerInterface::MessageData& data);
    // A line arrived from `sender` (none: this client's own direct call).
    void RPCSendChatMessage(const std::string& json, const engine::realtime::PlayerPtr& sender);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CopyFromController();
    void ApplyLampsAndDrift();
    void MakeIdCard(const PublishedData& data);

    engine::Ref<VehicleController> carController;
    engine::Ref<::CarBehaviour> carBehaviour;
    // A car of a room (the room service made it); a single-player car's component does nothing.
    bool prepared_ = false;
};
