#pragma once
// The fields of the player record that the game uploads one by one ("SyncPlayerData") and the web
// server hands back whole ("GetData"). Each travels as a text: the plain text of a name, the decimal
// text of a whole number, or the compact JSON text of a list or of a section exactly as the save
// file holds it. A new synchronised field is one line of kSyncedFields; the server stores every
// field of the table without knowing it further.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol::web {

enum class FieldKind {
    Text,     // the text itself
    Number,   // a 32-bit whole number as decimal text
    List,     // the JSON text of an array
    Section,  // the JSON text of an object
};

struct SyncedField {
    std::string_view name;  // also the field's key in the save JSON of the record
    FieldKind kind;
};

// In the order the game's record declares them.
inline constexpr std::array<SyncedField, 15> kSyncedFields{{
    {"Username", FieldKind::Text},
    {"Gold", FieldKind::Number},
    {"Cash", FieldKind::Number},
    {"UserLevel", FieldKind::Number},
    {"TestDriveCars", FieldKind::List},
    {"AppVersionHistory", FieldKind::List},
    {"Cars", FieldKind::List},
    {"ExpData", FieldKind::Section},
    {"SettingsData", FieldKind::Section},
    {"TutorialData", FieldKind::Section},
    {"LevelSystemData", FieldKind::Section},
    {"DailySystemsData", FieldKind::Section},
    {"EventSystemData", FieldKind::Section},
    {"NetworkData", FieldKind::Section},
    {"OtherData", FieldKind::Section},
}};

// The kind of a synchronised field; none for a name that is not synchronised.
std::optional<FieldKind> KindOf(std::string_view name);

// The decimal text of a Number field: digits with a leading "-" when negative.
std::string NumberText(std::int32_t value);
// A Number field's value: decimal digits with an optional leading "-", nothing else (no "+", blank,
// "0x", exponent or fraction), within 32 bits.
std::optional<std::int32_t> ParseNumber(std::string_view text);

// Whether a text is a value of the kind: any text, a NumberText, or JSON whose outermost value is
// an array (List) or an object (Section). JSON is read once, without building it.
bool FitsKind(FieldKind kind, std::string_view text);

}  // namespace protocol::web
