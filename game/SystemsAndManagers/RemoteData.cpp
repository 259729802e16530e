/*
 * Converts the game data to and from JSON and exchanges it with the remote-configuration service.
 * The constructor reads the built-in tables through the same from_json that reads the cache,
 * GetValues flattens the data to one key per setting or table row, and OnFetchData looks the
 * fetched values up by those same keys. The row keys come from the tables already loaded, so a
 * fetch can change rows but never add one. Reading a whole JSON object stops at the first error,
 * while fetched values are applied in separate steps that fail on their own.
 */
#include "SystemsAndManagers/RemoteData.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
using Json = engine::Json;
// The built-in tables, in the remote-configuration format.
constexpr const char* kDefaultsResource = "RemoteDataDefaults";
using AchieveType = RemoteData::UnlockFeatureData::AchieveType;
using RewardType = RemoteData::DailyRewardDay::RewardType;

// --- JSON value forms: those of the save format -----------------------------------------------

const JsonValueConverterForSaveValues& Converter() {
    // Built on first use. C++ guards the initialisation of a local static against concurrent first
    // calls, which matters because rows are also read on the worker task.
    static const JsonValueConverterForSaveValues converter;  // keeps no state between calls
    return converter;
}

// Shared by the cache text and the service's defaults, so both hold floats in the form the save
// format uses.
Json FloatJson(float value) {
    return Converter().WriteJson(value);
}
int ReadInt(const Json& value) {
    return Converter().ReadJson<int>(value);
}
bool ReadBool(const Json& value) {
    return Converter().ReadJson<bool>(value);
}

// Refuses infinity and NaN whatever the converter returned. The throw comes before the caller's
// assignment, so the field keeps its earlier value; the what argument only names the field in the
// message.
float ReadFloat(const Json& value, const std::string& what) {
    float number = Converter().ReadJson<float>(value);
    if (!std::isfinite(number))
        throw std::out_of_range(what + ": " + value.dump() + " is not a usable number");
    return number;
}

// Accepts both forms that EnumJson writes: for AchieveType, the number 2 and the text
// "ByReachLevel" give the same value. Other kinds, such as true, null or a fraction, throw.
template <NamedEnum E>
E ReadEnum(const Json& value) {
    if (value.is_number_integer()) return static_cast<E>(ReadInt(value));
    if (value.is_string()) return Extensions::ParseEnum<E>(value.get<std::string>());
    throw std::invalid_argument("Could not convert " + value.dump() + " to " + engine::TypeName<E>());
}

// A value with no listed name is written as its number, which ReadEnum takes back, so writing and
// reading again keeps it.
template <NamedEnum E>
Json EnumJson(E value) {
    if (auto name = EnumName(value)) return Json(std::string(*name));
    return Json(static_cast<int>(value));
}

// An explicit null clears the cost. Otherwise reading starts from the current cost, or a blank one
// when there is none, so whatever the Cost reader does not set keeps its present value.
std::optional<Cost> ReadOptionalCost(const Json& value, std::optional<Cost> current) {
    if (value.is_null()) return std::nullopt;
    Cost cost = current.value_or(Cost());
    from_json(value, cost);
    return cost;
}

// Absence is written as null instead of leaving the key out, because the row readers treat the two
// differently: null clears the cost, a missing key leaves it as it was.
Json OptionalCostJson(const std::optional<Cost>& cost) {
    return cost ? Json(*cost) : Json(nullptr);
}

// --- reading tables of the cache text ---------------------------------------------------------

template <typename Value>
void ReadTableRows(const Json& j, RemoteDataTable<std::string, Value>& table, const std::string& what) {
    if (!j.is_object()) throw std::invalid_argument(what + ": not a JSON object");
    for (auto& [key, row] : j.items()) {
        if (!row.is_object()) throw std::invalid_argument(what + "." + key + ": not a JSON object");
        // Each row starts blank and not from the row already stored under the key. A level reward
        // given only as {"ExpReward": 50} therefore ends with no Reward, even if the stored row
        // had one.
        Value value;
        from_json(row, value);
        // Storing comes after the whole row was read, so a row that throws is not stored, while
        // the rows before it stay. Rows whose keys the JSON does not mention are left alone.
        table.Set(key, std::move(value));
    }
}

void ReadDayRows(const Json& j, RemoteData::DailyRewardTable& table) {
    if (!j.is_object()) throw std::invalid_argument("DailyRewards: not a JSON object");
    for (auto& [key, row] : j.items()) {
        // JSON object keys are always texts, so the key is wrapped as a JSON string and put
        // through the integer reader: "7" becomes day 7.
        int day = ReadInt(Json(key));
        if (!row.is_object()) throw std::invalid_argument("DailyRewards." + key + ": not a JSON object");
        RemoteData::DailyRewardDay value;
        from_json(row, value);
        table.Set(day, std::move(value));
    }
}

// Writes a table as one object keyed by row. Integer keys become decimal text, so day 7 is stored
// under "7", the form ReadDayRows expects.
template <typename Table>
Json TableJson(const Table& table) {
    Json j = Json::object();
    for (auto& [key, row] : table) {
        // The choice has to be made at compile time, since std::to_string has no overload for a
        // std::string key and a plain if would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(key)>, std::string>)
            j[key] = *row;
        else
            j[std::to_string(key)] = *row;
    }
    return j;
}

// --- applying fetched values ------------------------------------------------------------------

const engine::services::RemoteConfigValue& ValueAt(const engine::services::RemoteConfigValues& data,
                                                   const std::string& key) {
    // A missing key is an error and not a blank value. The exception ends the surrounding Step, so
    // a setting the service did not deliver keeps its present value.
    auto it = data.find(key);
    if (it == data.end())
        throw std::out_of_range("The given key '" + key + "' was not present in the fetched values.");
    return it->second;
}

// Drops the fraction toward zero: 119.9 gives 119 and -2.7 gives -2.
int TruncateToInt(double number, const std::string& key) {
    double truncated = std::trunc(number);
    // The test comes before the cast because converting a double beyond the int range is
    // undefined. It looks at the truncated number, so 2147483647.5 still passes as 2147483647,
    // while 2147483648 throws.
    if (truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
        truncated > static_cast<double>(std::numeric_limits<int>::max()))
        throw std::out_of_range(key + ": " + std::to_string(number) + " does not fit a 32-bit integer");
    return static_cast<int>(truncated);
}

// Goes through double so that a number with a fraction is accepted and cut: 3.7 gives 3.
int FetchedInt(const engine::services::RemoteConfigValues& data, const std::string& key) {
    return TruncateToInt(ValueAt(data, key).AsDouble(), key);
}

// Malformed text throws inside parse; text that is valid JSON but no object, such as 5 or [], is
// refused by the check after it, with the key in the message.
Json ParseRecord(const std::string& text, const std::string& key) {
    Json j = Json::parse(text);
    if (!j.is_object()) throw std::invalid_argument(key + ": '" + text + "' is not a record");
    return j;
}

// Runs one step of the apply; an error ends that step only.
template <typename F>
void Step(F&& step) {
    // Nothing is rolled back here. Whatever the step changed before it threw remains, so a step
    // that must apply wholly or not at all has to build its result first and assign it last.
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

// Costs change in place, row by row; the first row that fails ends the table's step.
void ApplyCostRows(RemoteData::CostTable& table, const engine::services::RemoteConfigValues& data) {
    // If the second of three rows is missing from the fetched values, the first already has its
    // fetched cost and the other two keep their old ones.
    for (auto& [key, row] : table) row->FromJson(ValueAt(data, key).AsString());
}

// Every row is read into a new table, which replaces the old one only when all rows were read.
template <typename Table, typename KeyOf>
Table ReadAllRows(const Table& table, const engine::services::RemoteConfigValues& data, KeyOf keyOf) {
    Table fresh;
    for (auto& [key, row] : table) {
        // The lookup key may differ from the table key: keyOf turns day 5 into "Day_5", while the
        // row is stored back under 5.
        std::string remoteKey = keyOf(key);
        Json j = ParseRecord(ValueAt(data, remoteKey).AsString(), remoteKey);
        // The record fills a blank row, so a field the fetched text leaves out falls back to the
        // type's initial value instead of the old row's.
        typename std::decay_t<decltype(*row)> value;
        from_json(j, value);
        fresh.Set(key, std::move(value));
    }
    return fresh;
}

std::string SameKey(const std::string& key) {
    return key;
}
// The service's keys are one flat list, so days carry a prefix there; the cache keeps them inside
// their own table and uses the bare number.
std::string DayKey(int day) {
    return "Day_" + std::to_string(day);
}
}  // namespace

// --- records ----------------------------------------------------------------------------------

void to_json(Json& j, const RemoteData::LevelRewardData& row) {
    j = Json::object();
    j["Reward"] = OptionalCostJson(row.Reward);
    j["ExpReward"] = row.ExpReward;
}

// A key that is absent leaves the field as the caller passed it. The table readers here pass blank
// rows, so for them absent means no reward and 0 experience.
void from_json(const Json& j, RemoteData::LevelRewardData& row) {
    if (!j.is_object()) throw std::invalid_argument("LevelRewardData: not a JSON object");
    if (auto it = j.find("Reward"); it != j.end()) row.Reward = ReadOptionalCost(*it, row.Reward);
    if (auto it = j.find("ExpReward"); it != j.end()) row.ExpReward = ReadInt(*it);
}

void to_json(Json& j, const RemoteData::UnlockFeatureData& row) {
    j = Json::object();
    // Written by name where one is listed, so the text stays readable and does not depend on the
    // enumerator's number.
    j["AchieveMethod"] = EnumJson(row.AchieveMethod);
    j["NecessaryLevel"] = row.NecessaryLevel;
    j["NecessaryPrice"] = OptionalCostJson(row.NecessaryPrice);
}

// Same overlay rule as for level rewards: only the keys present are read. A blank row starts as
// ByWatchingVideo with level 0 and no price.
void from_json(const Json& j, RemoteData::UnlockFeatureData& row) {
    if (!j.is_object()) throw std::invalid_argument("UnlockFeatureData: not a JSON object");
    if (auto it = j.find("AchieveMethod"); it != j.end()) row.AchieveMethod = ReadEnum<AchieveType>(*it);
    if (auto it = j.find("NecessaryLevel"); it != j.end()) row.NecessaryLevel = ReadInt(*it);
    if (auto it = j.find("NecessaryPrice"); it != j.end())
        row.NecessaryPrice = ReadOptionalCost(*it, row.NecessaryPrice);
}

void to_json(Json& j, const RemoteData::DailyRewardDay& row) {
    j = Json::object();
    j["RewardCurrency"] = EnumJson(row.RewardCurrency);
    j["RewardAmount"] = row.RewardAmount;
    // A day without a car is written as null, which the reader turns back into an empty optional.
    j["CarName"] = row.CarName ? Json(*row.CarName) : Json(nullptr);
}

void from_json(const Json& j, RemoteData::DailyRewardDay& row) {
    if (!j.is_object()) throw std::invalid_argument("DailyRewardDay: not a JSON object");
    if (auto it = j.find("RewardCurrency"); it != j.end()) row.RewardCurrency = ReadEnum<RewardType>(*it);
    if (auto it = j.find("RewardAmount"); it != j.end()) row.RewardAmount = ReadInt(*it);
    if (auto it = j.find("CarName"); it != j.end()) {
        // Null and text are the two forms to_json writes. Anything else, such as a number, throws
        // and is not turned into a car id.
        if (it->is_null())
            row.CarName.reset();
        else if (it->is_string())
            row.CarName = it->get<std::string>();
        else
            throw std::invalid_argument("DailyRewardDay.CarName: not a text: " + it->dump());
    }
}

// --- defaults ---------------------------------------------------------------------------------

RemoteData::RemoteData() {
    // The tables (prices, rewards, unlocks) are authored data; the single values keep their
    // initialisers. A missing or broken file leaves the tables empty, logged. The file is read once
    // and kept by the resource cache.
    std::shared_ptr<Json> tables = engine::Resources::Load<Json>(kDefaultsResource);
    if (!tables) {
        engine::Log::Error(std::string("RemoteData: the defaults ") + kDefaultsResource + " are missing");
        return;
    }
    try {
        // The member initialisers have already run at this point, so a setting the file does not
        // name keeps its initial value, such as 22000 for the first money.
        from_json(*tables, *this);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("RemoteData: the defaults ") + kDefaultsResource +
                           " do not read: " + e.what());
    }
}

RemoteData& RemoteData::Instance() {
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    if (!manager) throw std::runtime_error("RemoteData.Instance: RemoteConfigManager does not exist");
    // This is the manager's own member, which is assigned over in place when a fetch has been
    // applied. A reference held across a load therefore shows the new values, while a copy taken
    // earlier keeps the old ones.
    return manager->remoteData;
}

// --- the service's defaults -------------------------------------------------------------------

engine::Json RemoteData::GetValues() const {
    // Cuts a float to an int without leaving the int range, where the cast would be undefined:
    // 120.9 gives 120 and 1e12 gives 2147483647. NaN is handled first, because it fails both
    // comparisons and would otherwise reach the cast.
    auto saturate = [](float value) {
        if (std::isnan(value)) return 0;
        if (value <= static_cast<float>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        // The largest int, 2147483647, has no exact float and rounds up to 2147483648, which no
        // longer fits. Hence the comparison includes equality.
        if (value >= static_cast<float>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        return static_cast<int>(value);
    };
    // A row of several fields travels as one JSON text under one key, which ReadAllRows parses
    // back.
    auto recordText = [](const auto& row) { return Extensions::SerializeSaveSystemObject(row); };
    Json values = Json::object();
    values["RamadanEventActive"] = ramadanEventActive;
    values["EasterEventActive"] = easterEventActive;
    values["ShowBannerInFreeMode"] = showBannerInFreeMode;
    values["ShowInterstitialWhenFirstActionHappened"] = showInterstitialWhenFirstActionHappened;
    values["CanShowInterstitialEveryXSeconds"] = canShowInterstitialEveryXSeconds;
    // Sent as a whole number because OnFetchData reads this key back as one.
    values["ShowInterstitialEveryXSeconds"] = saturate(showInterstitialEveryXSeconds);
    values["CanShowInterstitialEveryCompletingXParkingLevels"] =
        canShowInterstitialEveryCompletingXParkingLevels;
    values["ShowInterstitialEveryCompletingXParkingLevels"] = showInterstitialEveryCompletingXParkingLevels;
    values["CanShowInterstitialEveryCompletingXDriftLevels"] = canShowInterstitialEveryCompletingXDriftLevels;
    values["ShowInterstitialEveryCompletingXDriftLevels"] = showInterstitialEveryCompletingXDriftLevels;
    values["InitialMoney"] = initialMoney;
    values["InitialGold"] = initialGold;
    // Rows go in under their bare keys with no table prefix. Keys therefore have to differ across
    // all tables and from the setting names, since a later assignment replaces an earlier one and
    // a fetch would give both places the same value.
    for (auto* table : {&carPrices, &customizationPrices, &freeRewards})
        for (auto& [key, row] : *table) values[key] = row->ToJson();
    for (auto& [day, row] : dailyRewards) values[DayKey(day)] = recordText(*row);
    values["ChangeNamePrice"] = changeNamePrice.ToJson();
    for (auto& [key, row] : dailyMissionRewards) values[key] = row->ToJson();
    for (auto* table : {&parkingLevelRewards, &driftLevelRewards})
        for (auto& [key, row] : *table) values[key] = recordText(*row);
    for (auto& [key, row] : unlockFeatures) values[key] = recordText(*row);
    // Keeps its fraction, unlike the interstitial interval, and is read back as a floating-point
    // number.
    values["MultiplayerAdsTime"] = FloatJson(multiplayerAdsTime);
    return values;
}

// --- applying fetched values ------------------------------------------------------------------

void RemoteData::OnFetchData(const engine::services::RemoteConfigValues* fetched) {
    if (!fetched) return;
    const auto& data = *fetched;
    // The lookup and conversion finish before the assignment, so a failure in either leaves the
    // switch as it was.
    auto truth = [&](const char* key, bool& field) { Step([&] { field = ValueAt(data, key).AsBool(); }); };

    truth("RamadanEventActive", ramadanEventActive);
    truth("EasterEventActive", easterEventActive);
    truth("ShowBannerInFreeMode", showBannerInFreeMode);
    truth("ShowInterstitialWhenFirstActionHappened", showInterstitialWhenFirstActionHappened);
    truth("CanShowInterstitialEveryXSeconds", canShowInterstitialEveryXSeconds);
    // The field is a float but takes whole seconds from the service: a fetched 90.7 becomes 90.
    Step([&] {
        showInterstitialEveryXSeconds = static_cast<float>(FetchedInt(data, "ShowInterstitialEveryXSeconds"));
    });
    truth("CanShowInterstitialEveryCompletingXParkingLevels",
          canShowInterstitialEveryCompletingXParkingLevels);
    Step([&] {
        showInterstitialEveryCompletingXParkingLevels =
            FetchedInt(data, "ShowInterstitialEveryCompletingXParkingLevels");
    });
    truth("CanShowInterstitialEveryCompletingXDriftLevels", canShowInterstitialEveryCompletingXDriftLevels);
    Step([&] {
        showInterstitialEveryCompletingXDriftLevels =
            FetchedInt(data, "ShowInterstitialEveryCompletingXDriftLevels");
    });
    // Each balance has its own step, so a bad value for one does not hold back the other.
    Step([&] { initialMoney = FetchedInt(data, "InitialMoney"); });
    Step([&] { initialGold = FetchedInt(data, "InitialGold"); });
    Step([&] { ApplyCostRows(carPrices, data); });
    Step([&] { ApplyCostRows(customizationPrices, data); });
    Step([&] { ApplyCostRows(freeRewards, data); });
    // The assignment happens only after every row was read, so one bad day keeps the entire old
    // calendar. The cost tables, by contrast, can end up partly updated.
    Step([&] { dailyRewards = ReadAllRows(dailyRewards, data, DayKey); });
    Step([&] { changeNamePrice.FromJson(ValueAt(data, "ChangeNamePrice").AsString()); });
    Step([&] { ApplyCostRows(dailyMissionRewards, data); });
    Step([&] { parkingLevelRewards = ReadAllRows(parkingLevelRewards, data, SameKey); });
    Step([&] { driftLevelRewards = ReadAllRows(driftLevelRewards, data, SameKey); });
    Step([&] { unlockFeatures = ReadAllRows(unlockFeatures, data, SameKey); });
    Step([&] {
        double number = ValueAt(data, "MultiplayerAdsTime").AsDouble();
        // Converting a double beyond the float range, about 3.4e38, is undefined, so the size is
        // tested before the cast. Infinity is refused by the same test.
        if (std::fabs(number) > std::numeric_limits<float>::max())
            throw std::out_of_range("MultiplayerAdsTime: " + std::to_string(number) +
                                    " does not fit a float");
        multiplayerAdsTime = static_cast<float>(number);
    });
}

// --- the whole object as JSON -----------------------------------------------------------------

void to_json(Json& j, const RemoteData& data) {
    j = Json::object();
    j["multiplayerAdsTime"] = FloatJson(data.multiplayerAdsTime);
    j["RamadanEventActive"] = data.ramadanEventActive;
    j["EasterEventActive"] = data.easterEventActive;
    j["ShowBannerInFreeMode"] = data.showBannerInFreeMode;
    j["ShowInterstitialWhenFirstActionHappened"] = data.showInterstitialWhenFirstActionHappened;
    j["CanShowInterstitialEveryXSeconds"] = data.canShowInterstitialEveryXSeconds;
    // The cache keeps the exact float, so 90.5 survives here although the service's default for it
    // is cut to 90.
    j["ShowInterstitialEveryXSeconds"] = FloatJson(data.showInterstitialEveryXSeconds);
    j["CanShowInterstitialEveryCompletingXParkingLevels"] =
        data.canShowInterstitialEveryCompletingXParkingLevels;
    j["ShowInterstitialEveryCompletingXParkingLevels"] = data.showInterstitialEveryCompletingXParkingLevels;
    j["CanShowInterstitialEveryCompletingXDriftLevels"] = data.canShowInterstitialEveryCompletingXDriftLevels;
    j["ShowInterstitialEveryCompletingXDriftLevels"] = data.showInterstitialEveryCompletingXDriftLevels;
    j["InitialMoney"] = data.initialMoney;
    j["InitialGold"] = data.initialGold;
    // Tables are nested under their own names here, unlike the flat list of GetValues, so equal
    // row keys in two tables do not collide in the cache.
    j["CarPrices"] = TableJson(data.carPrices);
    j["CustomizationPrices"] = TableJson(data.customizationPrices);
    j["FreeRewards"] = TableJson(data.freeRewards);
    j["DailyRewards"] = TableJson(data.dailyRewards);
    j["ChangeNamePrice"] = data.changeNamePrice;
    j["DailyMissionRewards"] = TableJson(data.dailyMissionRewards);
    j["ParkingLevelRewards"] = TableJson(data.parkingLevelRewards);
    j["DriftLevelRewards"] = TableJson(data.driftLevelRewards);
    j["EventLevelRewards"] = TableJson(data.eventLevelRewards);
    j["UnlockFeatures"] = TableJson(data.unlockFeatures);
    j["MultiplayerAdsTime"] = FloatJson(data.multiplayerAdsTime);
}

// Works directly on the object passed in, so an error partway leaves the names already read
// applied. A caller that needs all or nothing reads into a separate object first, as the cache
// loader does.
void from_json(const Json& j, RemoteData& data) {
    if (!j.is_object()) throw std::invalid_argument("RemoteData: not a JSON object");
    // Names that match no branch are skipped, so extra entries do not spoil a file, and settings
    // the file lacks keep their values. Multiplayer time has two accepted names; when both are
    // present the one visited last wins, which makes no difference in a file written by to_json
    // because both hold the same number.
    for (auto& [name, value] : j.items()) {
        if (name == "multiplayerAdsTime" || name == "MultiplayerAdsTime")
            data.multiplayerAdsTime = ReadFloat(value, name);
        else if (name == "RamadanEventActive")
            data.ramadanEventActive = ReadBool(value);
        else if (name == "EasterEventActive")
            data.easterEventActive = ReadBool(value);
        else if (name == "ShowBannerInFreeMode")
            data.showBannerInFreeMode = ReadBool(value);
        else if (name == "ShowInterstitialWhenFirstActionHappened")
            data.showInterstitialWhenFirstActionHappened = ReadBool(value);
        else if (name == "CanShowInterstitialEveryXSeconds")
            data.canShowInterstitialEveryXSeconds = ReadBool(value);
        else if (name == "ShowInterstitialEveryXSeconds")
            data.showInterstitialEveryXSeconds = ReadFloat(value, name);
        else if (name == "CanShowInterstitialEveryCompletingXParkingLevels")
            data.canShowInterstitialEveryCompletingXParkingLevels = ReadBool(value);
        else if (name == "ShowInterstitialEveryCompletingXParkingLevels")
            data.showInterstitialEveryCompletingXParkingLevels = ReadInt(value);
        else if (name == "CanShowInterstitialEveryCompletingXDriftLevels")
            data.canShowInterstitialEveryCompletingXDriftLevels = ReadBool(value);
        else if (name == "ShowInterstitialEveryCompletingXDriftLevels")
            data.showInterstitialEveryCompletingXDriftLevels = ReadInt(value);
        else if (name == "InitialMoney")
            data.initialMoney = ReadInt(value);
        else if (name == "InitialGold")
            data.initialGold = ReadInt(value);
        else if (name == "CarPrices")
            ReadTableRows(value, data.carPrices, name);
        else if (name == "CustomizationPrices")
            ReadTableRows(value, data.customizationPrices, name);
        else if (name == "FreeRewards")
            ReadTableRows(value, data.freeRewards, name);
        else if (name == "DailyRewards")
            ReadDayRows(value, data.dailyRewards);
        else if (name == "ChangeNamePrice") {
            // Refuses null or a bare number with a message naming the setting, before the Cost
            // reader is called.
            if (!value.is_object()) throw std::invalid_argument("ChangeNamePrice: not a JSON object");
            from_json(value, data.changeNamePrice);
        } else if (name == "DailyMissionRewards")
            ReadTableRows(value, data.dailyMissionRewards, name);
        else if (name == "ParkingLevelRewards")
            ReadTableRows(value, data.parkingLevelRewards, name);
        else if (name == "DriftLevelRewards")
            ReadTableRows(value, data.driftLevelRewards, name);
        else if (name == "EventLevelRewards")
            ReadTableRows(value, data.eventLevelRewards, name);
        else if (name == "UnlockFeatures")
            ReadTableRows(value, data.unlockFeatures, name);
    }
}
