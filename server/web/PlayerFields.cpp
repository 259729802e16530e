#include "web/PlayerFields.h"

#include <algorithm>
#include <charconv>

namespace web {

namespace {

struct FieldEntry {
    const char* name;
    PlayerFields::Kind kind;
};

constexpr FieldEntry kFields[] = {
    {"Username", PlayerFields::Kind::Text},
    {"Gold", PlayerFields::Kind::Number},
    {"Cash", PlayerFields::Kind::Number},
    {"UserLevel", PlayerFields::Kind::Number},
    {"TestDriveCars", PlayerFields::Kind::Json},
    {"AppVersionHistory", PlayerFields::Kind::Json},
    {"Cars", PlayerFields::Kind::Json},
    {"ExpData", PlayerFields::Kind::Json},
    {"SettingsData", PlayerFields::Kind::Json},
    {"TutorialData", PlayerFields::Kind::Json},
    {"LevelSystemData", PlayerFields::Kind::Json},
    {"DailySystemsData", PlayerFields::Kind::Json},
    {"EventSystemData", PlayerFields::Kind::Json},
    {"NetworkData", PlayerFields::Kind::Json},
    {"OtherData", PlayerFields::Kind::Json},
};

}  // namespace

const std::vector<std::string>& PlayerFields::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : kFields) list.emplace_back(entry.name);
        return list;
    }();
    return names;
}

std::optional<PlayerFields::Kind> PlayerFields::KindOf(std::string_view name) {
    const auto* found = std::find_if(std::begin(kFields), std::end(kFields),
                                     [name](const FieldEntry& entry) { return name == entry.name; });
    if (found == std::end(kFields)) return std::nullopt;
    return found->kind;
}

std::optional<std::int32_t> PlayerFields::ParseNumber(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace web
