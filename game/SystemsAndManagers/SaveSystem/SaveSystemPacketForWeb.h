#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "Utilities/Extensions.h"
#include "engine/core/Json.h"
#include "protocol/web/Packets.h"

namespace SaveSystemDataArchitecture {
class PlayerData;
}

// Turns the player record into the fields to upload: one packet (name and text) per top-level field
// whose text differs from the one the server last confirmed for the same account. Not thread-safe:
// the save system reads and changes it only under its save lock, and packs a detached copy.
class SaveSystemPacketForWeb {
public:
    // One field in text form: its name and its value text.
    using Packet = protocol::web::Packet;

    // The uploaded fields are the web protocol's synchronised fields (protocol/web/Fields.h); their
    // names are also their keys in the save JSON.
    struct Fields {
        // A new list of the names in the protocol's order, "Username" first and "OtherData" last.
        static std::vector<std::string> AllFields();
    };

    // The fields to consider, filled at the first pack.
    std::shared_ptr<std::vector<std::string>> allFields;
    // The fields found to need sending, rebuilt at every pack.
    std::shared_ptr<std::vector<std::string>> fieldsToSync;
    // For each field the server has confirmed, the packet last confirmed.
    std::shared_ptr<std::vector<Packet>> lastSyncedPackets;
    // The packets of the latest pack: the ones to send.
    std::shared_ptr<std::vector<Packet>> packets;

    // Compares the record with the confirmed copy and fills `packets`: first the fields never
    // confirmed, in the order of Fields, then the changed ones, from the last confirmed to the
    // first. The confirmed copy is left as it is until MarkAsSynced.
    SaveSystemPacketForWeb& Pack(SaveSystemDataArchitecture::PlayerData& playerData);
    // The same from the record's JSON object (the save JSON of the whole record, taken on the main
    // thread). A pack for another account than the confirmed copy's starts from an empty copy, so
    // that an account's first upload carries every field.
    SaveSystemPacketForWeb& Pack(const engine::Json& playerDataJson, const std::string& account);

    // The server stored these packets for the account: each replaces the confirmed packet of its
    // field and goes to the end of the copy, in the given order. Packets for an account the copy no
    // longer belongs to are ignored.
    void MarkAsSynced(const std::string& account, const std::vector<Packet>& sent);
    // A copy that shares no list with this one: it packs outside the lock that guards this one.
    SaveSystemPacketForWeb Detached() const;
    // Takes what a detached copy packed: its packets, and its account with an empty confirmed copy
    // when it packed for another account, as packing here would have.
    void TakePack(const SaveSystemPacketForWeb& packed);

    // The account the confirmed copy belongs to.
    const std::string& account() const { return account_; }

    // The compact JSON text of a list or section, written with the save value converter.
    template <typename T>
    std::string SerializeObject(T&& obj) {
        return Extensions::SerializeSaveSystemObject(std::forward<T>(obj));
    }
    template <typename T>
    std::string SerializeObject(T&& obj, std::string& json) {
        json = SerializeObject(std::forward<T>(obj));
        return json;
    }

    // The packets as an indented JSON array; "null" before the first pack.
    std::string ToString() const;

private:
    std::string account_;
};
