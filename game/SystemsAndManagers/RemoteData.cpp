#include "SystemsAndManagers/RemoteData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"

namespace {
using Json = engine::Json;
using AchieveType = RemoteData::UnlockFeatureData::AchieveType;
using RewardType = RemoteData::DailyRewardDay::RewardType;

Cost Money(int price) {
    return Cost(price, Currency::Money);
}
Cost Gold(int price) {
    return Cost(price, Currency::Gold);
}

// --- JSON value forms: those of the save format -----------------------------------------------

const JsonValueConverterForSaveValues& Converter() {
    static const JsonValueConverterForSaveValues converter;  // keeps no state between calls
    return converter;
}

Json FloatJson(float value) {
    return Converter().WriteJson(value);
}
int ReadInt(const Json& value) {
    return Converter().ReadJson<int>(value);
}
bool ReadBool(const Json& value) {
    return Converter().ReadJson<bool>(value);
}

float ReadFloat(const Json& value, const std::string& what) {
    float number = Converter().ReadJson<float>(value);
    if (!std::isfinite(number))
        throw std::out_of_range(what + ": " + value.dump() + " is not a usable number");
    return number;
}

template <NamedEnum E>
E ReadEnum(const Json& value) {
    if (value.is_number_integer()) return static_cast<E>(ReadInt(value));
    if (value.is_string()) return Extensions::ParseEnum<E>(value.get<std::string>());
    throw std::invalid_argument("Could not convert " + value.dump() + " to " + engine::TypeName<E>());
}

template <NamedEnum E>
Json EnumJson(E value) {
    if (auto name = EnumName(value)) return Json(std::string(*name));
    return Json(static_cast<int>(value));
}

std::optional<Cost> ReadOptionalCost(const Json& value, std::optional<Cost> current) {
    if (value.is_null()) return std::nullopt;
    Cost cost = current.value_or(Cost());
    from_json(value, cost);
    return cost;
}

Json OptionalCostJson(const std::optional<Cost>& cost) {
    return cost ? Json(*cost) : Json(nullptr);
}

// --- reading tables of the cache text ---------------------------------------------------------

template <typename Value>
void ReadTableRows(const Json& j, RemoteDataTable<std::string, Value>& table, const std::string& what) {
    if (!j.is_object()) throw std::invalid_argument(what + ": not a JSON object");
    for (auto& [key, row] : j.items()) {
        if (!row.is_object()) throw std::invalid_argument(what + "." + key + ": not a JSON object");
        Value value;
        from_json(row, value);
        table.Set(key, std::move(value));
    }
}

void ReadDayRows(const Json& j, RemoteData::DailyRewardTable& table) {
    if (!j.is_object()) throw std::invalid_argument("DailyRewards: not a JSON object");
    for (auto& [key, row] : j.items()) {
        int day = ReadInt(Json(key));
        if (!row.is_object()) throw std::invalid_argument("DailyRewards." + key + ": not a JSON object");
        RemoteData::DailyRewardDay value;
        from_json(row, value);
        table.Set(day, std::move(value));
    }
}

template <typename Table>
Json TableJson(const Table& table) {
    Json j = Json::object();
    for (auto& [key, row] : table) {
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
    auto it = data.find(key);
    if (it == data.end())
        throw std::out_of_range("The given key '" + key + "' was not present in the fetched values.");
    return it->second;
}

int TruncateToInt(double number, const std::string& key) {
    double truncated = std::trunc(number);
    if (truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
        truncated > static_cast<double>(std::numeric_limits<int>::max()))
        throw std::out_of_range(key + ": " + std::to_string(number) + " does not fit a 32-bit integer");
    return static_cast<int>(truncated);
}

int FetchedInt(const engine::services::RemoteConfigValues& data, const std::string& key) {
    return TruncateToInt(ValueAt(data, key).AsDouble(), key);
}

Json ParseRecord(const std::string& text, const std::string& key) {
    Json j = Json::parse(text);
    if (!j.is_object()) throw std::invalid_argument(key + ": '" + text + "' is not a record");
    return j;
}

// Runs one step of the apply; an error ends that step only.
template <typename F>
void Step(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

// Costs change in place, row by row; the first row that fails ends the table's step.
void ApplyCostRows(RemoteData::CostTable& table, const engine::services::RemoteConfigValues& data) {
    for (auto& [key, row] : table) row->FromJson(ValueAt(data, key).AsString());
}

// Every row is read into a new table, which replaces the old one only when all rows were read.
template <typename Table, typename KeyOf>
Table ReadAllRows(const Table& table, const engine::services::RemoteConfigValues& data, KeyOf keyOf) {
    Table fresh;
    for (auto& [key, row] : table) {
        std::string remoteKey = keyOf(key);
        Json j = ParseRecord(ValueAt(data, remoteKey).AsString(), remoteKey);
        typename std::decay_t<decltype(*row)> value;
        from_json(j, value);
        fresh.Set(key, std::move(value));
    }
    return fresh;
}

std::string SameKey(const std::string& key) {
    return key;
}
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

void from_json(const Json& j, RemoteData::LevelRewardData& row) {
    if (!j.is_object()) throw std::invalid_argument("LevelRewardData: not a JSON object");
    if (auto it = j.find("Reward"); it != j.end()) row.Reward = ReadOptionalCost(*it, row.Reward);
    if (auto it = j.find("ExpReward"); it != j.end()) row.ExpReward = ReadInt(*it);
}

void to_json(Json& j, const RemoteData::UnlockFeatureData& row) {
    j = Json::object();
    j["AchieveMethod"] = EnumJson(row.AchieveMethod);
    j["NecessaryLevel"] = row.NecessaryLevel;
    j["NecessaryPrice"] = OptionalCostJson(row.NecessaryPrice);
}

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
    j["CarName"] = row.CarName ? Json(*row.CarName) : Json(nullptr);
}

void from_json(const Json& j, RemoteData::DailyRewardDay& row) {
    if (!j.is_object()) throw std::invalid_argument("DailyRewardDay: not a JSON object");
    if (auto it = j.find("RewardCurrency"); it != j.end()) row.RewardCurrency = ReadEnum<RewardType>(*it);
    if (auto it = j.find("RewardAmount"); it != j.end()) row.RewardAmount = ReadInt(*it);
    if (auto it = j.find("CarName"); it != j.end()) {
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
    const std::pair<const char*, Cost> cars[] = {
        {"AE86_Hachiroku", Gold(100)},   {"AMG_GT", Gold(600)},           {"Arteon", Money(73500)},
        {"AUDI_RS7", Money(450000)},     {"AudiR8", Money(1050000)},      {"BMW_i8", Gold(750)},
        {"BMW_M3_E36", Money(120000)},   {"C63AMG", Money(260000)},       {"Camaro", Money(225000)},
        {"Challenger", Money(300000)},   {"Charger", Money(110000)},      {"Chiron", Gold(10000)},
        {"CivicSedan", Money(33500)},    {"CivicTypeR", Gold(350)},       {"CLA", Money(110000)},
        {"CorvetteC3", Gold(300)},       {"CorvetteC7", Gold(1500)},      {"EgeaHB", Money(30000)},
        {"Escalade", Money(148000)},     {"f360", Money(650000)},         {"Gle", Money(108000)},
        {"Golf", Money(21000)},          {"GTR", Money(800000)},          {"Hakosuka", Money(30000)},
        {"Laferrari", Gold(4500)},       {"m4", Money(125000)},           {"m8", Money(490000)},
        {"McLaren", Gold(2500)},         {"Megane", Money(31000)},        {"Mercedes190E_evo2", Money(70000)},
        {"MercedesA180", Money(20000)},  {"MercedesMaybach", Gold(1000)}, {"Minicooper", Money(40000)},
        {"Mustang_Premium", Gold(1000)}, {"Old_Porsche_911", Gold(1350)}, {"Panamera", Money(410000)},
        {"PorscheCayenne", Gold(850)},   {"Regera", Gold(6000)},          {"RX7", Gold(280)},
        {"S5", Money(200000)},           {"s600", Money(142000)},         {"Scirocco", Money(28500)},
        {"Seat", Money(21000)},          {"SubaruBRZ", Money(76000)},     {"SupraMK5", Money(336000)},
        {"TeslaModelX", Gold(700)},      {"Tofas", Money(25000)},         {"Vogue", Gold(600)},
        {"Vulcan", Gold(3200)},          {"XC90", Money(127000)},
    };
    for (auto& [id, price] : cars) carPrices.Set(id, price);

    customizationPrices.Set("BodyPaintColor", Money(3000));
    for (int s = 0; s <= 43; ++s) {
        Cost price;
        if (s == 0 || (s >= 8 && s <= 21))
            price = Money(1500);
        else if (s == 1 || s == 2 || s == 6 || s == 39)
            price = Money(500);
        else if ((s >= 3 && s <= 5) || s == 7)
            price = Money(750);
        else if ((s >= 22 && s <= 38) || (s >= 40 && s <= 42))
            price = Money(2000);
        else
            price = Gold(50);  // s43
        customizationPrices.Set("Decal_s" + std::to_string(s), price);
    }
    customizationPrices.Set("GlassPaintColor", Money(4000));
    customizationPrices.Set("NeonLightColor", Money(5000));
    for (int w = 0; w <= 51; ++w)
        customizationPrices.Set("Wheel" + std::to_string(w), Money(w <= 2 ? 4000 : 6000));
    for (int s = 0; s <= 21; ++s) customizationPrices.Set("Spoiler" + std::to_string(s), Money(4000));
    const Cost engineStages[] = {Money(30000),  Money(75000),  Money(120000),
                                 Money(200000), Money(350000), Gold(500)};
    for (int i = 0; i < 6; ++i)
        customizationPrices.Set("EngineStage" + std::to_string(i + 1), engineStages[i]);
    const int gearboxes[] = {10000, 20000, 35000};
    for (int i = 0; i < 3; ++i)
        customizationPrices.Set("Gearbox" + std::to_string(i + 1), Money(gearboxes[i]));
    const int brakes[] = {5000, 7500, 10000, 15000};
    for (int i = 0; i < 4; ++i) customizationPrices.Set("Brakes" + std::to_string(i + 1), Money(brakes[i]));
    customizationPrices.Set("UpgradeExhaust", Money(25000));
    customizationPrices.Set("UpgradeTurbo", Money(10000));
    customizationPrices.Set("DrivetrainFWD", Money(5000));
    customizationPrices.Set("DrivetrainRWD", Money(15000));
    customizationPrices.Set("DrivetrainAWD", Money(40000));

    for (const char* key : {"WatchVideoReward", "InstagramReward", "YoutubeReward", "DiscordReward",
                            "FacebookReward", "TiktokReward"})
        freeRewards.Set(key, Money(10000));

    const std::pair<RewardType, int> days[] = {
        {RewardType::Cash, 1000},  {RewardType::Gold, 2},     {RewardType::Cash, 5000},
        {RewardType::Gold, 5},     {RewardType::Cash, 7500},  {RewardType::Cash, 10000},
        {RewardType::Gold, 10},    {RewardType::Cash, 12500}, {RewardType::Cash, 15000},
        {RewardType::Gold, 15},    {RewardType::Cash, 20000}, {RewardType::Gold, 20},
        {RewardType::Cash, 22500}, {RewardType::Cash, 24000}, {RewardType::Cash, 26000},
        {RewardType::Cash, 25000}, {RewardType::Cash, 25000}, {RewardType::Gold, 25},
        {RewardType::Cash, 27500}, {RewardType::Cash, 30000}, {RewardType::Cash, 32500},
        {RewardType::Gold, 30},    {RewardType::Cash, 35000}, {RewardType::Cash, 37500},
        {RewardType::Cash, 40000}, {RewardType::Gold, 40},    {RewardType::Cash, 45000},
        {RewardType::Gold, 50},    {RewardType::Cash, 50000}, {RewardType::Cash, 75000},
    };
    for (int day = 1; day <= 30; ++day) {
        auto& [kind, amount] = days[day - 1];
        dailyRewards.Set(day, DailyRewardDay(kind, amount, std::nullopt));
    }

    const std::pair<const char*, Cost> missions[] = {
        {"CompleteParkingLevels", Money(2000)},
        {"MakeScoreInDriftMode", Money(4000)},
        {"CreateARoomForMultiplayerMode", Gold(2)},
        {"BuyANewCar", Gold(5)},
        {"ChangeColorOfYourCar", Money(3000)},
        {"ChangeWheelOfYourCar", Money(5000)},
        {"BuyANewSpoilerForYourCar", Money(3000)},
        {"CollectDailyReward", Gold(1)},
        {"CompleteAParkingLevelInSeconds", Money(2500)},
        {"MakeMoneyByWatchingAVideo", Gold(3)},
        {"JoinARoomInMultiplayerMode", Money(2500)},
        {"JoinARoomThatIncludingMountainMapInMultiplayer", Gold(3)},
        {"MakeMoney", Gold(3)},
        {"CompleteDriftLevels", Money(2500)},
        {"CompleteEventsInFreeDriveMode", Money(5000)},
        {"DriveKmInFreeRideModeInCityMap", Money(4000)},
        {"LevelUp", Gold(5)},
        {"DoubleYourRewardByWatchingAVideo", Gold(3)},
        {"ChangeSpoilerOfYourCar", Money(3000)},
        {"CompleteALevelWithoutCrashing", Gold(2)},
        {"CompleteCheckpointLevels", Money(3000)},
        {"PaintYourCarWithASkin", Gold(3)},
        {"FollowUsOnSocialMedia", Money(3000)},
        {"PaintYourCarToChromeColor", Money(6000)},
        {"PaintYourCarToMatteColor", Money(4000)},
        {"CompleteParkourLevels", Money(4500)},
        {"CompleteTimeLevels", Money(4000)},
        {"CompleteMountainParkingLevels", Money(3000)},
        {"DriveKmInFreeRideModeInMountainMap", Gold(3)},
        {"SpendTimeInMultiplayerMode", Gold(5)},
    };
    for (auto& [key, reward] : missions) dailyMissionRewards.Set(key, reward);

    // Parking: 900 + 100n up to level 42, 950 + 50n from 43; experience 50 + 2.5(n - 1), halves up.
    for (int n = 1; n <= 100; ++n) {
        int money = n <= 42 ? 900 + 100 * n : 950 + 50 * n;
        int exp = 50 + (5 * (n - 1) + 1) / 2;
        parkingLevelRewards.Set("ParkingLevel_" + std::to_string(n), LevelRewardData(Money(money), exp));
    }
    for (int n = 1; n <= 20; ++n)
        driftLevelRewards.Set("DriftLevel_" + std::to_string(n),
                              LevelRewardData(Money(1800 + 200 * n), 55 + 5 * n));

    const std::pair<int, int> speedChecks[] = {{90, 1000},  {140, 1500}, {150, 1600},
                                               {170, 1700}, {180, 2000}, {200, 3000},
                                               {220, 3400}, {250, 3800}, {300, 4200}};
    for (auto& [speed, money] : speedChecks)
        eventLevelRewards.Set("SpeedCheckEvent_" + std::to_string(speed) + "KMH",
                              LevelRewardData(Money(money), 0));
    for (int n = 1; n <= 29; ++n) {
        int money = n <= 8 ? 3500 + 250 * (n - 1) : n == 9 ? 3000 : n == 10 ? 3250 : 5750 + 250 * (n - 11);
        eventLevelRewards.Set("ParkourEvent_" + std::to_string(n), LevelRewardData(Money(money), 50));
    }
    for (int n = 1; n <= 16; ++n)
        eventLevelRewards.Set("CheckpointEvent_" + std::to_string(n),
                              LevelRewardData(Money(2500 + 250 * (n - 1)), 50));
    for (int n = 1; n <= 15; ++n)
        eventLevelRewards.Set("TimeEvent_" + std::to_string(n),
                              LevelRewardData(Money(2500 + 250 * (n - 1)), 50));

    const std::pair<const char*, int> byLevel[] = {
        {"UnlockBodyPaint", 2},   {"UnlockDecals", 3},          {"UnlockGlassPaint", 3},
        {"UnlockNeonShadow", 3},  {"UnlockWheels", 3},          {"UnlockSpoilers", 4},
        {"UnlockSuspansions", 4}, {"UnlockEngine", 4},          {"UnlockGearbox", 6},
        {"UnlockBrakes", 5},      {"UnlockTurboAndExhaust", 5}, {"UnlockDrivetrain", 5},
        {"UnlockDriftLevels", 4},
    };
    for (auto& [key, level] : byLevel)
        unlockFeatures.Set(key, UnlockFeatureData(AchieveType::ByReachLevel, level, std::nullopt));
    unlockFeatures.Set("UnlockFreeDrive", UnlockFeatureData(AchieveType::ByWatchingVideo, 0, std::nullopt));
    unlockFeatures.Set("UnlockMultiplayer", UnlockFeatureData(AchieveType::ByReachLevel, 3, std::nullopt));
}

RemoteData& RemoteData::Instance() {
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    if (!manager) throw std::runtime_error("RemoteData.Instance: RemoteConfigManager does not exist");
    return manager->remoteData;
}

// --- the service's defaults -------------------------------------------------------------------

engine::Json RemoteData::GetValues() const {
    auto saturate = [](float value) {
        if (std::isnan(value)) return 0;
        if (value <= static_cast<float>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        if (value >= static_cast<float>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        return static_cast<int>(value);
    };
    auto recordText = [](const auto& row) { return Extensions::SerializeSaveSystemObject(row); };
    Json values = Json::object();
    values["RamadanEventActive"] = ramadanEventActive;
    values["EasterEventActive"] = easterEventActive;
    values["ShowBannerInFreeMode"] = showBannerInFreeMode;
    values["ShowInterstitialWhenFirstActionHappened"] = showInterstitialWhenFirstActionHappened;
    values["CanShowInterstitialEveryXSeconds"] = canShowInterstitialEveryXSeconds;
    values["ShowInterstitialEveryXSeconds"] = saturate(showInterstitialEveryXSeconds);
    values["CanShowInterstitialEveryCompletingXParkingLevels"] =
        canShowInterstitialEveryCompletingXParkingLevels;
    values["ShowInterstitialEveryCompletingXParkingLevels"] = showInterstitialEveryCompletingXParkingLevels;
    values["CanShowInterstitialEveryCompletingXDriftLevels"] = canShowInterstitialEveryCompletingXDriftLevels;
    values["ShowInterstitialEveryCompletingXDriftLevels"] = showInterstitialEveryCompletingXDriftLevels;
    values["InitialMoney"] = initialMoney;
    values["InitialGold"] = initialGold;
    for (auto* table : {&carPrices, &customizationPrices, &freeRewards})
        for (auto& [key, row] : *table) values[key] = row->ToJson();
    for (auto& [day, row] : dailyRewards) values[DayKey(day)] = recordText(*row);
    values["ChangeNamePrice"] = changeNamePrice.ToJson();
    for (auto& [key, row] : dailyMissionRewards) values[key] = row->ToJson();
    for (auto* table : {&parkingLevelRewards, &driftLevelRewards})
        for (auto& [key, row] : *table) values[key] = recordText(*row);
    for (auto& [key, row] : unlockFeatures) values[key] = recordText(*row);
    values["MultiplayerAdsTime"] = FloatJson(multiplayerAdsTime);
    return values;
}

// --- applying fetched values ------------------------------------------------------------------

void RemoteData::OnFetchData(const engine::services::RemoteConfigValues* fetched) {
    if (!fetched) return;
    const auto& data = *fetched;
    auto truth = [&](const char* key, bool& field) { Step([&] { field = ValueAt(data, key).AsBool(); }); };

    truth("RamadanEventActive", ramadanEventActive);
    truth("EasterEventActive", easterEventActive);
    truth("ShowBannerInFreeMode", showBannerInFreeMode);
    truth("ShowInterstitialWhenFirstActionHappened", showInterstitialWhenFirstActionHappened);
    truth("CanShowInterstitialEveryXSeconds", canShowInterstitialEveryXSeconds);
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
    Step([&] { initialMoney = FetchedInt(data, "InitialMoney"); });
    Step([&] { initialGold = FetchedInt(data, "InitialGold"); });
    Step([&] { ApplyCostRows(carPrices, data); });
    Step([&] { ApplyCostRows(customizationPrices, data); });
    Step([&] { ApplyCostRows(freeRewards, data); });
    Step([&] { dailyRewards = ReadAllRows(dailyRewards, data, DayKey); });
    Step([&] { changeNamePrice.FromJson(ValueAt(data, "ChangeNamePrice").AsString()); });
    Step([&] { ApplyCostRows(dailyMissionRewards, data); });
    Step([&] { parkingLevelRewards = ReadAllRows(parkingLevelRewards, data, SameKey); });
    Step([&] { driftLevelRewards = ReadAllRows(driftLevelRewards, data, SameKey); });
    Step([&] { unlockFeatures = ReadAllRows(unlockFeatures, data, SameKey); });
    Step([&] {
        double number = ValueAt(data, "MultiplayerAdsTime").AsDouble();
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
    j["ShowInterstitialEveryXSeconds"] = FloatJson(data.showInterstitialEveryXSeconds);
    j["CanShowInterstitialEveryCompletingXParkingLevels"] =
        data.canShowInterstitialEveryCompletingXParkingLevels;
    j["ShowInterstitialEveryCompletingXParkingLevels"] = data.showInterstitialEveryCompletingXParkingLevels;
    j["CanShowInterstitialEveryCompletingXDriftLevels"] = data.canShowInterstitialEveryCompletingXDriftLevels;
    j["ShowInterstitialEveryCompletingXDriftLevels"] = data.showInterstitialEveryCompletingXDriftLevels;
    j["InitialMoney"] = data.initialMoney;
    j["InitialGold"] = data.initialGold;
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

void from_json(const Json& j, RemoteData& data) {
    if (!j.is_object()) throw std::invalid_argument("RemoteData: not a JSON object");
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
