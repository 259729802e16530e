#include "SystemsAndManagers/SaveSystem/SaveSystemPacketForWeb.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"

namespace {

// The value text of one field from the record's JSON object: the text itself for the user name, the
// decimal text of a number, the compact save JSON of a list or section.
std::string ValueText(const engine::Json& record, const std::string& field) {
    auto found = record.find(field);
    if (found == record.end() || found->is_null()) {
        if (field == SaveSystemPacketForWeb::Fields::Username) return "";
        throw std::runtime_error("The record has no field " + field);
    }
    if (field == SaveSystemPacketForWeb::Fields::Username) return found->get<std::string>();
    if (field == SaveSystemPacketForWeb::Fields::Gold || field == SaveSystemPacketForWeb::Fields::Cash ||
        field == SaveSystemPacketForWeb::Fields::UserLevel)
        return std::to_string(found->get<long long>());
    return JsonValueConverterForSaveValues().ToText(*found);
}

}  // namespace

std::vector<std::string> SaveSystemPacketForWeb::Fields::AllFields() {
    return {Username,
            Gold,
            Cash,
            UserLevel,
            TestDriveCars,
            AppVersionHistory,
            Cars,
            ExpData,
            SettingsData,
            TutorialData,
            LevelSystemData,
            DailySystemsData,
            EventSystemData,
            NetworkData,
            OtherData};
}

SaveSystemPacketForWeb& SaveSystemPacketForWeb::Pack(SaveSystemDataArchitecture::PlayerData& playerData) {
    JsonValueConverterForSaveValues converter;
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
    if (account != account_) {
        lastSyncedPackets->clear();
        account_ = account;
    }

    auto confirmed = [this](const std::string& field) {
        return std::any_of(lastSyncedPackets->begin(), lastSyncedPackets->end(),
                           [&](const Packet& p) { return p.field == field; });
    };
    std::map<std::string, std::string> texts;
    auto textOf = [&](const std::string& field) -> const std::string& {
        auto found = texts.find(field);
        if (found == texts.end()) found = texts.emplace(field, ValueText(playerDataJson, field)).first;
        return found->second;
    };

    for (const auto& field : *allFields)
        if (!confirmed(field)) fieldsToSync->push_back(field);
    for (auto it = lastSyncedPackets->rbegin(); it != lastSyncedPackets->rend(); ++it)
        if (textOf(it->field) != it->value) fieldsToSync->push_back(it->field);

    packets->clear();
    for (const auto& field : *fieldsToSync) packets->push_back({field, textOf(field)});
    return *this;
}

void SaveSystemPacketForWeb::MarkAsSynced(const std::string& account, const std::vector<Packet>& sent) {
    if (account != account_) return;
    if (!lastSyncedPackets) lastSyncedPackets = std::make_shared<std::vector<Packet>>();
    auto& copy = *lastSyncedPackets;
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

engine::Json SaveSystemPacketForWeb::PacketsToJson(const std::vector<Packet>& list) {
    engine::Json array = engine::Json::array();
    for (const auto& packet : list) {
        engine::Json item = engine::Json::object();
        item["field"] = packet.field;
        item["value"] = packet.value;
        array.push_back(std::move(item));
    }
    return array;
}

std::string SaveSystemPacketForWeb::ToString() const {
    if (!packets) return "null";
    return PacketsToJson(*packets).dump(2, ' ', true);
}
