/*
 * Keeps one player's car in step across the room: the owner's copy sends its controller state and
 * pose, and the other copies replay them. PrepareForReady must run before Start; it hides and
 * freezes the car, Start publishes the owner's data as a player property, and a routine waits for
 * it, then names, shows and dresses the car. Packets fill the fields in OnSerializeNetworkState,
 * Update glides the pose and LateUpdate writes the fields to the controller. isMine splits the
 * owner's path from the others, and isReady holds back the gliding. Chat lines travel through it
 * too.
 */
#include "Network/PlayerNetwork.h"

#include <cmath>
#include <exception>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarCustomizationPackData.h"
#include "Network/MultiplayerText.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/IdCardUIForMultiplayer.h"
#include "Utilities/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/render/Renderer.h"

namespace rt = engine::realtime;
using engine::Quaternion;
using engine::Vector3;
using rt::Realtime;

namespace {
using Horn = VehicleController::HornStatus;
using Signal = VehicleController::SignalMode;
using Brake = VehicleController::BrakeLights;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The state of one packet, read whole before anything of it is used.
struct Packet {
    // In sending order: gas, brake, steer, handbrake, boost, clutch, idle.
    float inputs[7] = {};
    std::int32_t gear = 0, direction = 1;
    bool changingGear = false, semiAutomaticGear = false, engineRunning = false, lowBeam = false,
         highBeam = false, lensFlare = false, canGoReverseNow = false;
    float engineHeat = 0;
    bool NGear = false;
    float launched = 0, speed = 0;
    std::int32_t horn = 0, signal = 0, brake = 0;
    bool drift = false, ABS = false, ESP = false, TCS = false, steeringHelper = false;
    Vector3 position, movement;
    Quaternion rotation;
};

// Reads the 31 values in their order; none when one is missing, of another type or not finite.
std::optional<Packet> ReadPacket(const rt::Values& values) {
    // The exact count is checked first, which keeps every values[at++] below within bounds. The
    // reads add up to it: 7 inputs, 2 gear values, 7 flags, heat, NGear, 2 floats, 3 lamp and horn
    // states, 5 flags and 3 for the pose make 31. A value added to the stream needs a change here,
    // in the writer and in StreamValueCount.
    if (values.size() != PlayerNetwork::StreamValueCount) return std::nullopt;
    Packet p;
    std::size_t at = 0;
    bool ok = true;
    // The readers step on even after a failure and only clear ok, so the position in the list
    // stays right and the result is judged once at the end.
    auto f = [&](float& out) {
        const float* v = std::get_if<float>(&values[at++]);
        if (!v || !std::isfinite(*v))
            ok = false;
        else
            out = *v;
    };
    auto i = [&](std::int32_t& out) {
        const std::int32_t* v = std::get_if<std::int32_t>(&values[at++]);
        if (!v)
            ok = false;
        else
            out = *v;
    };
    auto b = [&](bool& out) {
        const bool* v = std::get_if<bool>(&values[at++]);
        if (!v)
            ok = false;
        else
            out = *v;
    };
    for (float& input : p.inputs) f(input);
    i(p.gear);
    i(p.direction);
    b(p.changingGear);
    b(p.semiAutomaticGear);
    b(p.engineRunning);
    b(p.lowBeam);
    b(p.highBeam);
    b(p.lensFlare);
    b(p.canGoReverseNow);
    f(p.engineHeat);
    b(p.NGear);
    f(p.launched);
    f(p.speed);
    i(p.horn);
    i(p.signal);
    i(p.brake);
    b(p.drift);
    b(p.ABS);
    b(p.ESP);
    b(p.TCS);
    b(p.steeringHelper);
    const auto* position = std::get_if<protocol::rooms::Float3>(&values[at++]);
    const auto* movement = std::get_if<protocol::rooms::Float3>(&values[at++]);
    const auto* rotation = std::get_if<protocol::rooms::Float4>(&values[at++]);
    if (!ok || !position || !movement || !rotation) return std::nullopt;
    p.position = rt::FromWire(*position);
    p.movement = rt::FromWire(*movement);
    Quaternion q = rt::FromWire(*rotation);
    if (!Finite(p.position) || !Finite(p.movement) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !std::isfinite(q.w))
        return std::nullopt;
    // The rotation is scaled to unit length, which the angle and dot calculations later rely on:
    // (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1). A length near zero gives no direction to
    // scale, and finite components can still overflow when squared, so both cases reject the
    // packet.
    const float length = std::sqrt(Quaternion::Dot(q, q));
    if (!(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
    p.rotation = {q.x / length, q.y / length, q.z / length, q.w / length};
    return p;
}

// The result points into the player's own property map, so it is to be used before the map can
// change. A missing player, a missing key and a value that is not text all give null.
const std::string* TextProperty(const rt::PlayerPtr& player, const char* key) {
    if (!player) return nullptr;
    auto it = player->customProperties().find(key);
    if (it == player->customProperties().end()) return nullptr;
    return std::get_if<std::string>(&it->second);
}
}  // namespace

// Gives nothing without a save or a selected car, and Start then publishes nothing. The level is
// written as text because ParsePlayerData accepts only strings.
std::optional<std::string> PlayerNetwork::BuildPlayerData() {
    auto data = SaveSystem::PlayerData();
    auto selected = data ? SaveSystemExtensions::GetSelectedCar(data->Cars()) : nullptr;
    if (!selected) return std::nullopt;
    CarCustomizationPackData pack;
    // A customization that fails to load is replaced by the defaults for the car's id, so the
    // player still has a car to publish.
    try {
        pack.Load(selected);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PlayerNetwork: the selected car's customization: ") + e.what());
        pack.LoadDefault(selected->Id().value_or(""));
    }
    engine::Json json = engine::Json::object();
    json["Username"] = data->Username();
    json["UserLevel"] = std::to_string(data->UserLevel());
    json["CarCustomizationData"] = pack.Serialize();
    json["IdCardName"] = "Normal";
    return json.dump();
}

// Parsing runs without exceptions, and only text that is not a JSON object gives no result. A
// single bad field falls back on its own: a UserLevel sent as the number 7 instead of "7" counts
// as missing, and the other fields are still used.
std::optional<PlayerNetwork::PublishedData> PlayerNetwork::ParsePlayerData(const std::string& text) {
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto textOf = [&json](const char* key) -> std::optional<std::string> {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    PublishedData data;
    data.username = textOf("Username").value_or("");
    data.userLevel = Extensions::ToInt(textOf("UserLevel").value_or(""));
    data.carCustomizationData = textOf("CarCustomizationData").value_or("");
    const std::string card = textOf("IdCardName").value_or("Normal");
    // The name comes from another player and becomes part of a template path in MakeIdCard, so
    // only a name from the known list is taken over; anything else stays "Normal".
    data.idCardName = "Normal";
    for (const char* known : KnownIdCardNames)
        if (card == known) data.idCardName = known;
    return data;
}

VehicleController* PlayerNetwork::CarController() {
    // Looked up on first use and again whenever the cached reference is empty, so callers may ask
    // at any time but must handle null.
    if (!carController) carController = GetComponent<VehicleController>();
    return carController.get();
}

::CarBehaviour* PlayerNetwork::CarBehaviour() {
    if (!carBehaviour) carBehaviour = GetComponent<::CarBehaviour>();
    return carBehaviour.get();
}

void PlayerNetwork::Awake() {
    mTransform = &transform();
    // The handler holds a Ref instead of a bare this, so a call that arrives after the component
    // is gone does nothing. The first argument must be a string; its content is checked in
    // RPCSendChatMessage.
    if (auto* view = networkView())
        view->RegisterRpc(RpcSendChatMessage, [self = engine::Ref<PlayerNetwork>(this)](
                                                  const rt::Values& args, const rt::MessageInfo& info) {
            if (!self) return;
            const std::string* json = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
            if (!json) {
                engine::Log::Warning("PlayerNetwork: a chat call without its text");
                return;
            }
            self->RPCSendChatMessage(*json, info.sender);
        });
}

void PlayerNetwork::OnEnable() {
    // The first packet after enabling places the car directly, since a glide from a stale pose
    // would drag it across the map.
    takeFirstForTransformSync = true;
}

// Puts the car in its waiting state: hidden, kinematic and with its control side decided. Start,
// Update and LateUpdate do nothing until prepared_ is set here.
void PlayerNetwork::PrepareForReady() {
    prepared_ = true;
    mTransform = &transform();
    mRigidbody = GetComponent<engine::Rigidbody>();
    auto* view = networkView();
    isMine = view && view->isMine();
    if (VehicleController* controller = CarController()) {
        controller->externalController = !isMine;
        controller->canControl = isMine;
    }
    // Other players' cars read this transform in LateUpdate to turn their name cards.
    if (isMine) {
        localPlayerTransform = mTransform;
        localPlayerNetwork = engine::Ref<PlayerNetwork>(this);
    }
    if (mRigidbody) mRigidbody->SetIsKinematic(true);
    allMeshes.clear();
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(false)) {
        // The hidden renderers are remembered, because WaitForReceivePlayerData shows exactly this
        // list again once the player's data is there.
        renderer->SetEnabled(false);
        allMeshes.emplace_back(renderer);
    }
    ApplyLampsAndDrift();
}

// Calls the handlers without comparing first, so the car and the ...ForDetectChanging values start
// out equal to the fields. LateUpdate then reacts only to real changes.
void PlayerNetwork::ApplyLampsAndDrift() {
    OnChangedHornStatus(hornStatus);
    OnChangedSignal(signalMode);
    OnChangedBrakeLights(brakeLights);
    OnChangedDriftMode(driftMode);
}

// Fills the fields from the car's own controller. LateUpdate writes them back each frame for
// another player's car, so until the first packet arrives the controller keeps its present values.
void PlayerNetwork::CopyFromController() {
    VehicleController* c = CarController();
    if (!c) return;
    gasInput = c->gasInput;
    brakeInput = c->brakeInput;
    steerInput = c->steerInput;
    handbrakeInput = c->handbrakeInput;
    boostInput = c->boostInput;
    clutchInput = c->clutchInput;
    idleInput = c->idleInput;
    gear = c->currentGear;
    direction = c->direction;
    changingGear = c->changingGear;
    semiAutomaticGear = c->semiAutomaticGear;
    engineRunning = c->engineRunning;
    canGoReverseNow = c->canGoReverseNow;
    engineHeat = c->engineHeat;
    NGear = c->NGear;
    launched = c->launched;
    speed = c->speed;
    lowBeamHeadLightsOn = c->lowBeamHeadLightsOn;
    highBeamHeadLightsOn = c->highBeamHeadLightsOn;
    highLightsOnLensFlare = c->highLightsOnLensFlare;
    hornStatus = c->hornStatus;
    signalMode = c->signalMode;
    brakeLights = c->brakeLightsStatus;
    // The drift mode is not read from the controller: the owner takes it from the settings in
    // WaitForReceivePlayerData, the others from packets.
    driftMode = false;
    ABS = c->assists.ABS;
    ESP = c->assists.ESP;
    TCS = c->assists.TCS;
    steeringHelper = c->assists.steeringHelper;
}

void PlayerNetwork::Start() {
    if (!prepared_) return;
    // Until a packet arrives the target pose is the place where the car already stands.
    networkPosition = transform().position();
    networkRotation = transform().rotation();
    CopyFromController();
    auto* view = networkView();
    if (!view || !Realtime::InRoom()) return;
    if (isMine) {
        auto text = BuildPlayerData();
        if (!text) return;
        // Published before the routine starts, because the owner's car waits for this same
        // property. Without data the method returns and the routine does not run.
        Realtime::SetLocalPlayerProperties({{PlayerDataKey, *text}});
        // The owner's car gets its physics back here; another player's car stays kinematic until
        // its customization is applied.
        if (mRigidbody) mRigidbody->SetIsKinematic(false);
    }
    rt::PlayerPtr owner = view->Owner();
    engine::Log::Info(
        "Multiplayer: " +
        MultiplayerText::Shown(owner ? owner->nickName() : "?", MultiplayerText::kMaxNameCharacters) +
        "'s car spawned hidden" + (isMine ? " (own)" : ""));
    StartRoutine(WaitForReceivePlayerData());
}

// Turns the hidden car into a visible, named and dressed one as soon as its owner's data is known.
// The wait has no time limit and checks once a frame.
engine::Routine PlayerNetwork::WaitForReceivePlayerData() {
    const std::string* text = nullptr;
    rt::PlayerPtr owner;
    for (;;) {
        // The view and the owner are fetched anew each frame, as either may change while the
        // routine is suspended. After the loop there is no further suspension, so text stays
        // usable for the parse.
        auto* view = networkView();
        owner = view ? view->Owner() : nullptr;
        text = Realtime::IsConnected() ? TextProperty(owner, PlayerDataKey) : nullptr;
        if (text) break;
        co_await engine::NextFrame{};
    }
    auto published = ParsePlayerData(*text);
    if (!published) {
        engine::Log::Error("PlayerNetwork: the player data of " + owner->nickName() + " does not read");
        // Unreadable data does not keep the car hidden: it goes on under the owner's nickname with
        // default values.
        published = PublishedData{};
        published->username = owner->nickName();
    }
    const std::string shownName =
        MultiplayerText::Shown(published->username, MultiplayerText::kMaxNameCharacters);
    // The car's id, before the object takes its player's name.
    ::CarBehaviour* behaviour = CarBehaviour();
    const std::string carId =
        behaviour && behaviour->carInfo ? behaviour->carInfo->carName : gameObject().name();
    gameObject().SetName(shownName);
    if (!isMine) MakeIdCard(*published);
    // The master client shows its own arrival by a direct local call, without sending anything.
    // The null sender is read as the local player there, which passes the check that notices come
    // from the master.
    if (isMine && Realtime::IsMasterClient()) {
        MultiplayerInterface::MessageData joined;
        joined.messageType = MultiplayerInterface::MessageData::MessageType::PlayerJoined;
        joined.sender = published->username;
        joined.senderLevel = published->userLevel;
        RPCSendChatMessage(joined.ToJson(), nullptr);
    }
    if (isMine) {
        auto data = SaveSystem::PlayerData();
        // Without a save or settings the drift mode is off. The writer sends this field, so the
        // other copies learn it with the next packet.
        driftMode = data && data->SettingsData() && data->SettingsData()->DriftModeOn();
        if (auto* settings = SettingsApplier::Instance()) settings->OnChangeDriftMode(driftMode);
    } else if (mRigidbody) {
        // Update moves this car by its transform, so interpolation by the physics body is switched
        // off to leave one source for the shown pose.
        mRigidbody->SetInterpolation(engine::RigidbodyInterpolation::None);
    }
    for (auto& renderer : allMeshes)
        if (renderer) renderer->SetEnabled(true);
    if (auto* hud = MultiplayerInterface::Find()) hud->OnPlayerListUpdated(owner);

    CarCustomizationPackData pack;
    // An exception must not leave the routine here, or the car would never become ready. If the
    // defaults fail as well, the error is logged and the pack is applied as it stands.
    try {
        pack.Deserialize(published->carCustomizationData);
    } catch (const std::exception& e) {
        engine::Log::Error("PlayerNetwork: the car of " + shownName +
                           " is dressed from its factory values: " + e.what());
        try {
            pack.LoadDefault(carId);
        } catch (const std::exception& inner) {
            engine::Log::Error(std::string("PlayerNetwork: ") + inner.what());
        }
    }
    engine::Ref<PlayerNetwork> self(this);
    // The applier may finish after the car has been destroyed, hence the Ref and the check.
    // isReady is what lets Update start moving another player's car.
    auto ready = [self, shownName] {
        if (!self) return;
        if (self->mRigidbody) self->mRigidbody->SetIsKinematic(false);
        self->isReady = true;
        engine::Log::Info("Multiplayer: " + shownName + "'s car is ready" + (self->isMine ? " (own)" : ""));
    };
    // With no applier there is nothing to wait for, and ready has to be called directly or the car
    // would stay kinematic.
    if (CarCustomizationApplier* applier = behaviour ? behaviour->CarCustomizationApplier() : nullptr)
        applier->ApplyAll(pack, ready);
    else
        ready();
}

// Hangs the name card on the car's marked place, or on the car itself when it has none. A missing
// template is logged and leaves the car without a card.
void PlayerNetwork::MakeIdCard(const PublishedData& data) {
    ::CarBehaviour* behaviour = CarBehaviour();
    engine::Transform* anchor = behaviour ? behaviour->positionOfIdCard.get() : nullptr;
    if (!anchor) anchor = &transform();
    const std::string path = IdCardsFolder + data.idCardName;
    if (!engine::Templates::Has(path)) {
        engine::Log::Error("PlayerNetwork: no name card " + path);
        return;
    }
    engine::GameObject* card = engine::Templates::Instantiate(path);
    if (!card) return;
    card->transform().SetParent(anchor, false);
    card->transform().SetLocalPosition(Vector3::zero());
    card->transform().SetLocalRotation(Quaternion::identity());
    if (auto* ui = card->GetComponent<IdCardUIForMultiplayer>()) ui->View(data.username, data.userLevel);
    // Set only once a card exists; LateUpdate skips the turning while it is empty.
    idCardParentTransform = anchor;
}

// One method serves both directions, and the order of the SendNext calls is the packet format that
// ReadPacket expects. Swapping two values of the same type would not be noticed by its type
// checks.
void PlayerNetwork::OnSerializeNetworkState(rt::NetworkStream& stream, const rt::MessageInfo& info) {
    VehicleController* c = CarController();
    if (!c) return;
    if (stream.isWriting()) {
        for (float input : {c->gasInput, c->brakeInput, c->steerInput, c->handbrakeInput, c->boostInput,
                            c->clutchInput, c->idleInput})
            stream.SendNext(input);
        stream.SendNext(static_cast<std::int32_t>(c->currentGear));
        stream.SendNext(static_cast<std::int32_t>(c->direction));
        stream.SendNext(c->changingGear);
        stream.SendNext(c->semiAutomaticGear);
        stream.SendNext(c->engineRunning);
        stream.SendNext(c->lowBeamHeadLightsOn);
        stream.SendNext(c->highBeamHeadLightsOn);
        stream.SendNext(c->highLightsOnLensFlare);
        stream.SendNext(c->canGoReverseNow);
        stream.SendNext(c->engineHeat);
        stream.SendNext(c->NGear);
        stream.SendNext(c->launched);
        stream.SendNext(c->speed);
        stream.SendNext(static_cast<std::int32_t>(c->hornStatus));
        stream.SendNext(static_cast<std::int32_t>(c->signalMode));
        stream.SendNext(static_cast<std::int32_t>(c->brakeLightsStatus));
        stream.SendNext(driftMode);
        stream.SendNext(c->assists.ABS);
        stream.SendNext(c->assists.ESP);
        stream.SendNext(c->assists.TCS);
        stream.SendNext(c->assists.steeringHelper);
        const Vector3 position = transform().position();
        // The movement since the previous packet; receivers use it to predict where the car is by
        // now. storedPosition has to be updated after the subtraction, or the movement would
        // always be zero.
        transformDirection = position - storedPosition;
        storedPosition = position;
        stream.SendNext(position);
        stream.SendNext(transformDirection);
        stream.SendNext(transform().rotation());
        return;
    }
    // The stream is emptied into a list before any field changes, so a bad packet leaves the last
    // good state whole instead of mixing old and new values.
    std::vector<rt::Value> values;
    values.reserve(stream.remaining());
    while (stream.remaining() > 0) values.push_back(stream.ReceiveNext());
    const auto packet = ReadPacket(values);
    if (!packet) {
        engine::Log::Warning("PlayerNetwork: a car state packet of " + std::to_string(values.size()) +
                             " values that does not read was dropped");
        return;
    }
    const Packet& p = *packet;
    gasInput = p.inputs[0];
    brakeInput = p.inputs[1];
    steerInput = p.inputs[2];
    handbrakeInput = p.inputs[3];
    boostInput = p.inputs[4];
    clutchInput = p.inputs[5];
    idleInput = p.inputs[6];
    gear = p.gear;
    direction = p.direction;
    changingGear = p.changingGear;
    semiAutomaticGear = p.semiAutomaticGear;
    engineRunning = p.engineRunning;
    lowBeamHeadLightsOn = p.lowBeam;
    highBeamHeadLightsOn = p.highBeam;
    highLightsOnLensFlare = p.lensFlare;
    canGoReverseNow = p.canGoReverseNow;
    engineHeat = p.engineHeat;
    NGear = p.NGear;
    launched = p.launched;
    speed = p.speed;
    hornStatus = static_cast<Horn>(p.horn);
    signalMode = static_cast<Signal>(p.signal);
    brakeLights = static_cast<Brake>(p.brake);
    driftMode = p.drift;
    ABS = p.ABS;
    ESP = p.ESP;
    TCS = p.TCS;
    steeringHelper = p.steeringHelper;

    networkPosition = p.position;
    transformDirection = p.movement;
    // With a distance of 0, Update takes no step after this direct placement.
    if (takeFirstForTransformSync) {
        transform().SetPosition(networkPosition);
        transformDistance = 0;
    } else {
        // The target is pushed along the sender's last movement by the packet's age: with x at 10,
        // a movement of 0.5 and an age of 0.1 s, it becomes 10.05. The absolute value keeps the
        // push forward when the timestamp is ahead of the local clock.
        const float lag = static_cast<float>(std::fabs(Realtime::Time() - info.timestamp));
        networkPosition = networkPosition + transformDirection * lag;
        transformDistance = Vector3::Distance(transform().position(), networkPosition);
    }
    networkRotation = p.rotation;
    if (takeFirstForTransformSync) {
        transformAngle = 0;
        transform().SetRotation(networkRotation);
    } else {
        const Quaternion current = transform().rotation();
        // A rotation and its negated quaternion are the same turn, hence the absolute dot product.
        // Above 0.999999, which is a difference of roughly 0.16 degrees, the turn counts as done
        // and the angle is 0.
        transformAngle = std::fabs(Quaternion::Dot(current, networkRotation)) > 0.999999f
                             ? 0
                             : Quaternion::Angle(current, networkRotation);
    }
    // Cleared only here, because both the position and the rotation step above need to see it.
    takeFirstForTransformSync = false;
}

void PlayerNetwork::Update() {
    VehicleController* c = CarController();
    if (!c || !prepared_) return;
    // Set again each frame, so a change made elsewhere cannot hand another player's car to the
    // local controls.
    c->externalController = !isMine;
    c->canControl = isMine;
    if (isMine || !isReady) return;
    // One step a frame, whatever the frame's length: the gap closes in as many frames as the
    // service sends packets a second.
    const float rate = static_cast<float>(Realtime::SerializationRate());
    // The distance was measured when the packet arrived, so the step stays constant between
    // packets: a gap of 2 at a rate of 10 closes by 0.2 a frame. MoveTowards stops at the target,
    // so extra frames do not overshoot it.
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), networkPosition, transformDistance / rate));
    transform().SetRotation(
        Quaternion::RotateTowards(transform().rotation(), networkRotation, transformAngle / rate));
}

void PlayerNetwork::LateUpdate() {
    if (isMine || !prepared_) return;
    // The name card faces away from the local car.
    if (localPlayerTransform && idCardParentTransform) {
        const Vector3 anchor = idCardParentTransform->position();
        Vector3 from = localPlayerTransform->position();
        // Both points are brought to the same height, so the card turns about the vertical axis
        // only and does not tilt. With the card at (0, 2, 5) and the local car at the origin, the
        // look direction is (0, 0, 5).
        from.y = anchor.y;
        const Vector3 look = anchor - from;
        // Straight above or below the local car there is no direction to face, and the card keeps
        // its last rotation.
        if (look.magnitude() > 1e-4f) idCardParentTransform->SetRotation(Quaternion::LookRotation(look));
    }
    VehicleController* c = CarController();
    if (!c) return;
    // The controller of another player's car is overwritten with the last received state each
    // frame, whether or not a packet came since.
    c->gasInput = gasInput;
    c->brakeInput = brakeInput;
    c->steerInput = steerInput;
    c->handbrakeInput = handbrakeInput;
    c->boostInput = boostInput;
    c->clutchInput = clutchInput;
    c->idleInput = idleInput;
    c->currentGear = gear;
    c->direction = direction;
    c->changingGear = changingGear;
    c->semiAutomaticGear = semiAutomaticGear;
    c->engineRunning = engineRunning;
    c->lowBeamHeadLightsOn = lowBeamHeadLightsOn;
    c->highBeamHeadLightsOn = highBeamHeadLightsOn;
    c->highLightsOnLensFlare = highLightsOnLensFlare;
    c->canGoReverseNow = canGoReverseNow;
    c->engineHeat = engineHeat;
    c->NGear = NGear;
    c->launched = launched;
    c->speed = speed;
    // Horn, signal, brake lights and drift mode go through handlers that act on the car, so they
    // run only when a value differs from the one last applied.
    if (static_cast<int>(hornStatus) != hornStatusForDetectChanging) OnChangedHornStatus(hornStatus);
    if (static_cast<int>(signalMode) != signalModeForDetectChanging) OnChangedSignal(signalMode);
    if (static_cast<int>(brakeLights) != brakeLightsForDetectChanging) OnChangedBrakeLights(brakeLights);
    if (driftMode != driftModeForDetectChanging) OnChangedDriftMode(driftMode);
    c->assists.ABS = ABS;
    c->assists.ESP = ESP;
    c->assists.TCS = TCS;
    c->assists.steeringHelper = steeringHelper;
}

// The value is recorded even when the car has no behaviour component, so LateUpdate does not call
// again until the next change. The signal and brake light handlers work the same way.
void PlayerNetwork::OnChangedHornStatus(Horn status) {
    if (auto* behaviour = CarBehaviour()) behaviour->SetHornStatus(status);
    hornStatusForDetectChanging = static_cast<int>(status);
}

void PlayerNetwork::OnChangedSignal(Signal mode) {
    if (auto* behaviour = CarBehaviour()) behaviour->SetSignal(mode);
    signalModeForDetectChanging = static_cast<int>(mode);
}

void PlayerNetwork::OnChangedBrakeLights(Brake status) {
    if (auto* behaviour = CarBehaviour()) behaviour->SetBrakeLights(status);
    brakeLightsForDetectChanging = static_cast<int>(status);
}

void PlayerNetwork::OnChangedDriftMode(bool drift) {
    // The drift mode is the one handler here that goes to the controller instead of the behaviour
    // component.
    if (VehicleController* c = CarController()) c->SetBehavior(drift ? 2 : 0);
    driftModeForDetectChanging = drift;
}

void PlayerNetwork::SendChatMessage(const MultiplayerInterface::MessageData& data) {
    // The line travels as one JSON string, the form the handler registered in Awake expects.
    if (auto* view = networkView()) view->RPC(RpcSendChatMessage, rt::RpcTarget::All, {data.ToJson()});
}

// Checks who may say what before anything is shown. A text line must carry the nickname of the
// player who sent it, and a join or leave notice must come from the room's master: with master 1,
// a notice from actor 3 is dropped. Text that does not parse is ignored silently.
void PlayerNetwork::RPCSendChatMessage(const std::string& json, const rt::PlayerPtr& sender) {
    auto data = MultiplayerInterface::MessageData::FromJson(json);
    if (!data) return;
    using Type = MultiplayerInterface::MessageData::MessageType;
    // A null sender means a call from this client's own code, as for the master's own arrival.
    const rt::PlayerPtr from = sender ? sender : Realtime::LocalPlayer();
    if (data->messageType == Type::Text) {
        if (!from || data->sender != from->nickName()) {
            engine::Log::Warning("PlayerNetwork: a chat line in another player's name was dropped");
            return;
        }
    } else {
        const rt::Room* room = Realtime::CurrentRoom();
        if (!from || !room || room->masterClientId() != from->actorNumber()) {
            engine::Log::Warning(
                "PlayerNetwork: a notice from a player who is not the room's master was dropped");
            return;
        }
    }
    auto record = SaveSystem::PlayerData();
    // Decided from the local save, whatever the message itself says; without a save the line
    // counts as another player's.
    data->isMine = record && data->sender == record->Username();
    const char* kind = data->messageType == Type::PlayerJoined   ? "Joined"
                       : data->messageType == Type::PlayerLeaved ? "Left"
                                                                 : "Text";
    engine::Log::Info(
        std::string("Multiplayer: chat ") + kind + " from " +
        MultiplayerText::Shown(data->sender, MultiplayerText::kMaxNameCharacters) + ": " +
        MultiplayerText::Shown(data->message.value_or(""), MultiplayerText::kMaxMessageCharacters));
    // Without a multiplayer interface in the scene the message is only logged.
    if (auto* hud = MultiplayerInterface::Find()) hud->OnMessageReceived(*data);
}
