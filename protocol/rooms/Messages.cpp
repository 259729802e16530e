/*
 * Decodes room packets into message variants, names message types for logs, and gives streams a
 * shorter relay path. Decoding matches the type byte against each alternative's kType, then lets
 * that alternative's Fields pull its values from the reader. For a relayed stream, CheckStream
 * validates the packet and hands out its still encoded values, which EncodeStreamData puts behind
 * a new header without building them.
 */
#include "protocol/rooms/Messages.h"

namespace protocol::rooms {
namespace {

// Decodes the alternative of the variant whose kType is the packet's type byte.
template <typename Variant, typename... Ms>
Decoded<Variant> DecodeOneOf(std::span<const std::uint8_t> packet, std::type_identity<std::variant<Ms...>>) {
    Decoded<Variant> out;
    if (packet.empty()) {
        out.problem = {"an empty packet"};
        return out;
    }
    if (packet.size() > kMaxPacketBytes) {
        out.problem = {"a packet of # bytes", packet.size()};
        return out;
    }
    const std::uint8_t type = packet[0];
    Reader reader(packet.subspan(1));
    bool known = false;
    Variant& message = out.message.emplace();
    (
        [&] {
            // The fold runs this lambda once per alternative, in variant order; after a match the
            // remaining runs return here, so the reader is consumed once.
            if (known || type != static_cast<std::uint8_t>(Ms::kType)) return;
            known = true;
            Ms::Fields(reader, message.template emplace<Ms>());
        }(),
        ...);
    // Tested before the reader's state: with an unknown type nothing was read, so a lone type byte
    // would otherwise pass as a complete message.
    if (!known) {
        out.problem = {"a packet of unknown type #", type};
    } else if (!reader.ok()) {
        out.problem = reader.error();
    } else if (!reader.atEnd()) {
        out.problem = {"# bytes past the end of the message", reader.remaining()};
    }
    // Drops the default or half-filled message, so a caller never sees one together with a
    // problem.
    if (out.problem) out.message.reset();
    return out;
}

// Walks the alternatives with a running index and picks the name at the matching position. For
// type 4 the first three client alternatives miss, index reaches 3, and names[3] is "CreateRoom".
template <typename... Ms>
const char* NameOf(std::uint8_t type, std::type_identity<std::variant<Ms...>>, const char* const* names) {
    std::size_t index = 0;
    const char* found = "unknown";
    ((type == static_cast<std::uint8_t>(Ms::kType) ? (found = names[index], ++index) : ++index), ...);
    return found;
}

constexpr const char* kClientNames[] = {"Hello",
                                        "Ping",
                                        "JoinLobby",
                                        "CreateRoom",
                                        "JoinRoom",
                                        "LeaveRoom",
                                        "SetRoomProperties",
                                        "SetPlayerProperties",
                                        "Instantiate",
                                        "Rpc",
                                        "Stream"};
constexpr const char* kServerNames[] = {"Welcome",
                                        "Refused",
                                        "Pong",
                                        "JoinedLobby",
                                        "RoomList",
                                        "OperationFailed",
                                        "JoinedRoom",
                                        "PlayerJoined",
                                        "PlayerLeft",
                                        "RoomPropertiesChanged",
                                        "PlayerPropertiesChanged",
                                        "Instantiated",
                                        "RpcCall",
                                        "StreamData",
                                        "LeftRoom"};
// These compare only the counts; the names must also stand in the order of the variant's
// alternatives, or NameOf returns the wrong one.
static_assert(std::size(kClientNames) == std::variant_size_v<ClientMessage>);
static_assert(std::size(kServerNames) == std::variant_size_v<ServerMessage>);
}  // namespace

Decoded<ClientMessage> DecodeClient(std::span<const std::uint8_t> packet) {
    return DecodeOneOf<ClientMessage>(packet, std::type_identity<ClientMessage>{});
}

Decoded<ServerMessage> DecodeServer(std::span<const std::uint8_t> packet) {
    return DecodeOneOf<ServerMessage>(packet, std::type_identity<ServerMessage>{});
}

const char* ClientTypeName(std::uint8_t type) {
    return NameOf(type, std::type_identity<ClientMessage>{}, kClientNames);
}

const char* ServerTypeName(std::uint8_t type) {
    return NameOf(type, std::type_identity<ServerMessage>{}, kServerNames);
}

// The returned values point into the packet's own bytes, so the packet must outlive the view.
Decoded<StreamView> CheckStream(std::span<const std::uint8_t> packet) {
    Decoded<StreamView> out;
    if (packet.empty() || packet[0] != static_cast<std::uint8_t>(ClientType::Stream)) {
        out.problem = {"not a stream packet"};
        return out;
    }
    Reader reader(packet.subspan(1));
    StreamView view;
    reader.U32(view.viewId);
    // The reader began after the type byte, so 1 is added to turn its position into an offset in
    // the packet.
    const std::size_t start = 1 + reader.position();
    reader.SkipValueList(kMaxStreamValues);
    if (!reader.ok()) {
        out.problem = reader.error();
    } else if (!reader.atEnd()) {
        out.problem = {"# bytes past the end of the message", reader.remaining()};
    } else {
        view.values = packet.subspan(start);
        out.message = view;
    }
    return out;
}

// The writes must keep the order of StreamData::Fields, which DecodeServer reads by. The value
// list comes last in both stream messages, so its bytes can be appended as they are; they are not
// checked here and must already form a valid list.
Packet EncodeStreamData(std::uint32_t viewId, std::int32_t sender, double serverTime,
                        std::span<const std::uint8_t> encodedValues) {
    Writer writer;
    writer.U8(static_cast<std::uint8_t>(ServerType::StreamData));
    writer.U32(viewId);
    writer.I32(sender);
    writer.Time(serverTime);
    writer.Raw(encodedValues);
    return std::move(writer.bytes());
}

}  // namespace protocol::rooms
