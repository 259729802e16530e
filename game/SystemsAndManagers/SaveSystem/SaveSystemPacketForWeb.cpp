/*
 * Finds which top-level fields of the player record differ from the confirmed copy by comparing
 * their text forms. Pack rebuilds the field list and the packets but does not confirm anything;
 * MarkAsSynced moves sent packets into the confirmed copy, which the next Pack compares against.
 * For packing outside the lock the order is Detached, Pack on the copy, then TakePack on the
 * original, so confirmations that reach the original meanwhile survive.
 */
#include "SystemsAndManagers/SaveSystem/SaveSystemPacketForWeb.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"
#include "protocol/web/Fields.h"

namespace {

// The value text of one field from the record's JSON object by its kind: the text itself ("" when
// absent), the decimal text of a number, the compact save JSON of a list or section.
std::string ValueText(const engine::Json& record, const std::string& field) {
    using protocol::web::FieldKind;
    const auto kind = protocol::web::KindOf(field);
    if (!kind) throw std::runtime_error("The field " + field + " is not synchronised");
    auto found = record.find(field);
    if (found == record.end() || found->is_null()) {
        // Only a text field may be absent or null; a missing number, list or section throws, so it
        // is not uploaded as an empty value.
        if (*kind == FieldKind::Text) return "";
        throw std::runtime_error("The record has no field " + field);
    }
    switch (*kind) {
        case FieldKind::Text:
            return found->get<std::string>();
        case FieldKind::Number:
            return protocol::web::NumberText(found->get<std::int32_t>());
        case FieldKind::List:
        case FieldKind::Section:
            break;
    }
    return JsonValueConverterForSaveValues().ToText(*found);
}

}  // namespace

std::vector<std::string> SaveSystemPacketForWeb::Fields::AllFields() {
    std::vector<std::string> names;
    for (const auto& field : protocol::web::kSyncedFields) names.emplace_back(field.name);
    return names;
}

SaveSystemPacketForWeb& SaveSystemPacketForWeb::Pack(SaveSystemDataArchitecture::PlayerData& playerData) {
    JsonValueConverterForSaveValues converter;
    // Passing the current account means this overload never empties the confirmed copy.
    return Pack(SaveRecordJson::WriteRecord(playerData, converter), account_);
}

SaveSystemPacketForWeb& SaveSystemPacketForWeb::Pack(const engine::Json& playerDataJson,
                                                     const std::string& account) {
    if (!packets) packets = std::make_shared<std::vector<Packet>>();
    if (!lastSyncedPackets) lastSyncedPackets = std::make_shared<std::vector<Packet>>();
    if (!allFields) allFields = std::make_shared<std::vector<std::string>>(Fields::AllFields());
    if (!fieldsToSync)
        fieldsToSync = std::make_shared<std::vector<std::string>>();
    else
        fieldsToSync->clear();
    // Must come before the comparison: with the copy emptied, every field counts as unconfirmed
    // and is packed.
    if (account != account_) {
        lastSyncedPackets->clear();
        account_ = account;
    }

    auto confirmed = [this](const std::string& field) {
        return std::any_of(lastSyncedPackets->begin(), lastSyncedPackets->end(),
                           [&](const Packet& p) { return p.field == field; });
    };
    // Each field is converted at most once per pack, though a changed one is needed for both the
    // comparison and its packet. Map references stay valid as entries are added.
    std::map<std::string, std::string> texts;
    auto textOf = [&](const std::string& field) -> const std::string& {
        auto found = texts.find(field);
        if (found == texts.end()) found = texts.emplace(field, ValueText(playerDataJson, field)).first;
        return found->second;
    };

    for (const auto& field : *allFields)
        if (!confirmed(field)) fieldsToSync->push_back(field);
    // Walks from the latest confirmed to the earliest: with A, B, C confirmed in that order and A
    // and C changed, C is queued before A.
    for (auto it = lastSyncedPackets->rbegin(); it != lastSyncedPackets->rend(); ++it)
        if (textOf(it->field) != it->value) fieldsToSync->push_back(it->field);

    packets->clear();
    for (const auto& field : *fieldsToSync) packets->push_back({field, textOf(field)});
    return *this;
}

SaveSystemPacketForWeb SaveSystemPacketForWeb::Detached() const {
    // Copies the list itself, since copying the pointer would share it; an absent list stays
    // absent.
    auto own = [](const auto& list) {
        using List = typename std::decay_t<decltype(list)>::element_type;
        return list ? std::make_shared<List>(*list) : nullptr;
    };
    SaveSystemPacketForWeb copy;
    copy.allFields = own(allFields);
    copy.fieldsToSync = own(fieldsToSync);
    copy.lastSyncedPackets = own(lastSyncedPackets);
    copy.packets = own(packets);
    copy.account_ = account_;
    return copy;
}

void SaveSystemPacketForWeb::TakePack(const SaveSystemPacketForWeb& packed) {
    // These lists are shared with the packed copy from here on. Its confirmed copy is not taken,
    // because this object's may have gained confirmations since the detaching.
    allFields = packed.allFields;
    fieldsToSync = packed.fieldsToSync;
    packets = packed.packets;
    if (packed.account_ != account_) {
        if (lastSyncedPackets) lastSyncedPackets->clear();
        account_ = packed.account_;
    }
}

void SaveSystemPacketForWeb::MarkAsSynced(const std::string& account, const std::vector<Packet>& sent) {
    if (account != account_) return;
    if (!lastSyncedPackets) lastSyncedPackets = std::make_shared<std::vector<Packet>>();
    auto& copy = *lastSyncedPackets;
    // Removing all the sent fields first lets the next loop append them at the end: A, B, C with B
    // sent becomes A, C, B. The sent values are stored, not the record's current ones, so a field
    // changed during the upload still differs at the next pack.
    for (const auto& packet : sent)
        copy.erase(std::remove_if(copy.begin(), copy.end(),
                                  [&](const Packet& p) { return p.field == packet.field; }),
                   copy.end());
    for (const auto& packet : sent) {
        auto same = [&](const Packet& p) { return p.field == packet.field; };
        auto found = std::find_if(copy.begin(), copy.end(), same);
        if (found == copy.end())
            copy.push_back(packet);
        else
            *found = packet;  // the later of two packets for one field wins
    }
}

std::string SaveSystemPacketForWeb::ToString() const {
    if (!packets) return "null";
    return protocol::web::PacketsJson(*packets).dump(2, ' ', true);
}
