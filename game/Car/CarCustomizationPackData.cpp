/*
 * Fills a snapshot of a car's customization from a saved car or from the factory catalogue, and
 * turns it into a JSON array of strings and back. Writing and reading are tied together by
 * position alone, so Serialize, the index numbers in Deserialize and the kFieldNames table have to
 * keep one shared order. An incoming text goes through size, depth, shape and value checks, and a
 * failed check ends in Refuse, which throws. The sticker list travels as JSON text inside one of
 * the strings, so it is parsed in a second pass of its own.
 */
#include "Car/CarCustomizationPackData.h"

#include <cmath>
#include <stdexcept>

#include "Car/CarDefaultSettingsManager.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"

namespace {

using SaveSystemDataArchitecture::CarSticker;

// Indexed by element position, so that ReadFloat and ReadInt can name the field in their errors:
// index 12 gives frontSuspensionDistance. The array size is fixed by kElementCount, so a forgotten
// name would still compile and leave a null pointer at the end.
const char* const kFieldNames[CarCustomizationPackData::kElementCount] = {"carPaintSmothness",
                                                                          "carPaintMetallic",
                                                                          "carPaintColor",
                                                                          "stickers",
                                                                          "glassPaintColor",
                                                                          "neonLightColor",
                                                                          "wheelId",
                                                                          "wheelColor",
                                                                          "spoilerId",
                                                                          "spoilerColor",
                                                                          "frontCamber",
                                                                          "rearCamber",
                                                                          "frontSuspensionDistance",
                                                                          "rearSuspensionDistance",
                                                                          "frontSpringForce",
                                                                          "rearSpringForce",
                                                                          "frontDamper",
                                                                          "rearDamper",
                                                                          "finalDriveRatio",
                                                                          "gearShiftingThreshold",
                                                                          "engineUpgradeStage",
                                                                          "gearBoxUpgradeStage",
                                                                          "brakesUpgradeStage",
                                                                          "turboUpgradeStage",
                                                                          "exhaustUpgradeStage",
                                                                          "drivetrain"};

// Being noreturn lets Parse end its catch block here without returning a value.
[[noreturn]] void Refuse(const std::string& why) {
    throw std::runtime_error("CarCustomizationPackData.Deserialize: " + why);
}

// A short, printable piece of a text for an error line.
std::string Excerpt(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

// Refuses JSON nested deeper than the limit before the parser sees it (strings are skipped).
void CheckDepth(const std::string& text, const std::string& what) {
    // One pass over the characters with a bracket counter, without recursion, so the check itself
    // costs no stack however deep the text is.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed whatever it is. In "a\"[b" the escaped
            // quote does not end the string, so the bracket behind it is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The counter is raised before the comparison: with a limit of 16, sixteen open
            // brackets pass and the seventeenth is refused.
            if (++depth > CarCustomizationPackData::kMaxJsonDepth)
                Refuse(what + " is nested deeper than " +
                       std::to_string(CarCustomizationPackData::kMaxJsonDepth));
        } else if (c == ']' || c == '}') {
            // Balance and matching kinds are not judged here; a stray closing bracket just lowers
            // the count and is left for the parser to reject.
            --depth;
        }
    }
}

// Shared by the outer text and the sticker list inside it, with `what` telling them apart in the
// message. Parser exceptions are turned into Refuse's std::runtime_error, so a caller of
// Deserialize has one kind of error to handle.
engine::Json Parse(const std::string& text, const std::string& what) {
    CheckDepth(text, what);
    try {
        return engine::Json::parse(text);
    } catch (const std::exception& e) {
        Refuse(what + " is not JSON: " + e.what());
    }
}

// Uses the same number format as ReadFloat; changing one without the other would break the round
// trip.
std::string FloatText(float value) {
    return NumberFormat::EnUS().Format(value);
}

float ReadFloat(const std::string& text, size_t index) {
    float value = 0;
    // The second test catches texts that parse but give NaN or an infinity, which would otherwise
    // spread into the car's paint and suspension values.
    if (!NumberFormat::EnUS().TryParseSingle(text, value) || !std::isfinite(value))
        Refuse("element " + std::to_string(index) + " (" + kFieldNames[index] +
               ") is not a finite number: \"" + Excerpt(text) + "\"");
    return value;
}

// Checks the form and not the range: a stage is kept if it reads as a 32-bit integer, even when no
// such upgrade exists.
int ReadInt(const std::string& text, size_t index) {
    int value = 0;
    if (!NumberFormat::TryParseInt32(text, value))
        Refuse("element " + std::to_string(index) + " (" + kFieldNames[index] +
               ") is not a whole number: \"" + Excerpt(text) + "\"");
    return value;
}

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. For "é",
// bytes C3 A9, C3 & C0 is C0 and counts, while A9 & C0 is 80 and does not, giving 1. The sticker
// text limit is thus in characters: 100 such letters take 200 bytes and still pass.
size_t CharacterCount(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Runs on a sticker that has already been converted from JSON; `index` is zero-based and serves
// the error message.
void CheckSticker(const std::shared_ptr<CarSticker>& sticker, size_t index) {
    const std::string which = "sticker " + std::to_string(index);
    if (!sticker) Refuse(which + " is empty");
    // The text is optional, and a sticker without one skips the length test. Exactly 100
    // characters pass.
    if (sticker->Text() &&
        CharacterCount(*sticker->Text()) > CarCustomizationPackData::kMaxStickerTextCharacters)
        Refuse(which + " has a text longer than " +
               std::to_string(CarCustomizationPackData::kMaxStickerTextCharacters) + " characters");
    const auto& p = sticker->Position();
    const auto& r = sticker->Rotation();
    const auto& s = sticker->Scale();
    // Gathers position, rotation, scale and character spacing for one finite test. A further
    // number that a sticker should have checked must be added to this list.
    const float numbers[] = {
        p->x, p->y, p->z, r->x, r->y, r->z, r->w, s->x, s->y, s->z, sticker->TextCharacterSpacing()};
    for (float v : numbers)
        if (!std::isfinite(v)) Refuse(which + " holds a number that is not finite");
    // A sticker may have no colour. The channels are tested for being finite, not for lying
    // between 0 and 1.
    if (const auto& c = sticker->Color())
        for (float v : {c->r, c->g, c->b, c->a})
            if (!std::isfinite(v)) Refuse(which + " holds a colour that is not finite");
}

// Reads the JSON held in the sticker element. "null", which Serialize writes when there is no
// list, comes back as no list, while "[]" gives an empty one, so the two states stay distinct.
CarCustomizationPackData::StickerList ReadStickers(const std::string& text) {
    engine::Json json = Parse(text, "the sticker list");
    if (json.is_null()) return nullptr;
    if (!json.is_array()) Refuse("the sticker list is not a JSON array");
    // Counted on the raw JSON, before any sticker record is built from it.
    if (json.size() > CarCustomizationPackData::kMaxStickers)
        Refuse("the sticker list holds " + std::to_string(json.size()) + " stickers, more than " +
               std::to_string(CarCustomizationPackData::kMaxStickers));
    CarCustomizationPackData::StickerList list;
    // A wrongly shaped sticker makes the converter throw; the catch rewords that as a refusal,
    // like the other failures.
    try {
        JsonValueConverterForSaveValues converter;
        list = SaveRecordJson::Read<CarCustomizationPackData::StickerList>(json, converter);
    } catch (const std::exception& e) {
        Refuse(std::string("the sticker list does not read: ") + e.what());
    }
    // Conversion settles the shape; the limits on text and numbers are checked here, on the
    // finished records.
    for (size_t i = 0; i < list->size(); ++i) CheckSticker((*list)[i], i);
    return list;
}

// A colour the saved car lacks is written as the clear colour, so the field still gets a colour
// text.
std::string ColorText(const std::shared_ptr<SaveSystemDataArchitecture::SerializableColor>& color) {
    return color ? color->HexColor() : Extensions::ToHexColor(engine::Color::clear());
}

}  // namespace

CarCustomizationPackData& CarCustomizationPackData::Load(
    const std::shared_ptr<SaveSystemDataArchitecture::Car>& car) {
    namespace ext = SaveSystemExtensions;
    // Checked before the first assignment, so a null car leaves the snapshot as it was.
    if (!car) throw engine::NullReferenceError("CarCustomizationPackData.Load: no car");
    const auto& body = car->BodyMaterialData();
    carPaintSmothness = body->Smoothness();
    carPaintMetallic = body->Metallic();
    carPaintColor = ColorText(body->MainColor());
    // Copied through JSON so that the snapshot owns its stickers; sharing the pointers would let a
    // later edit of the save show up here, and the reverse.
    stickers = Extensions::DeepCopySaveSystemObjectWithJson(car->Stickers());
    glassPaintColor = ColorText(car->GlassMaterialData()->MainColor());
    neonLightColor = ColorText(car->NeonMaterialData()->MainColor());
    wheelId = ext::GetActiveWheelOfSpecificCar(car);
    wheelColor = ColorText(car->WheelColor());
    spoilerId = ext::GetActiveSpoilerOfSpecificCar(car);
    // The save's "NONE" becomes "", the snapshot's single form for no spoiler. LoadDefault does
    // the same, so both sources serialize alike.
    if (spoilerId == "NONE") spoilerId.clear();
    spoilerColor = ColorText(car->SpoilerColor());
    const std::string id = car->Id().value_or("");
    frontCamber = ext::GetFCamberOfSpecificCar(car, id);
    rearCamber = ext::GetRCamberOfSpecificCar(car, id);
    frontSuspensionDistance = ext::GetFSuspensionDistanceOfSpecificCar(car, id);
    rearSuspensionDistance = ext::GetRSuspensionDistanceOfSpecificCar(car, id);
    frontSpringForce = ext::GetFSuspensionSpringForceOfSpecificCar(car, id);
    rearSpringForce = ext::GetRSuspensionSpringForceOfSpecificCar(car, id);
    frontDamper = ext::GetFSuspensionDamperOfSpecificCar(car, id);
    rearDamper = ext::GetRSuspensionDamperOfSpecificCar(car, id);
    finalDriveRatio = car->FinalDriveRatio();
    gearShiftingThreshold = car->GearShiftingThreshold();
    engineUpgradeStage = car->EngineStage();
    gearBoxUpgradeStage = car->GearboxStage();
    brakesUpgradeStage = car->BrakesStage();
    turboUpgradeStage = car->TurboStage();
    exhaustUpgradeStage = car->ExhaustStage();
    drivetrain = ext::GetActiveDrivetrainOfSpecificCar(car);
    return *this;
}

// Falls back to the factory values in two cases: there is no player record, or the car is not
// unlocked in it.
CarCustomizationPackData& CarCustomizationPackData::Load(const std::string& carId) {
    if (auto record = SaveSystem::PlayerData()) {
        const auto& cars = record->Cars();
        if (SaveSystemExtensions::CheckCarIsUnlocked(cars, carId))
            return Load(SaveSystemExtensions::GetCar(cars, carId));
    }
    return LoadDefault(carId);
}

CarCustomizationPackData& CarCustomizationPackData::LoadDefault(const std::string& carId) {
    const CarDefaultSettingsManager* catalogue = CarDefaultSettingsManager::Instance();
    // A missing catalogue is reported with the same text as an unknown car, so callers need not
    // tell the two apart.
    if (!catalogue) throw std::runtime_error("CarDefaultSettingsManager.Find: " + carId);
    const CarDefaultSettings& d = catalogue->Find(carId);
    carPaintSmothness = d.carPaintSmothness;
    carPaintMetallic = d.carPaintMetallic;
    carPaintColor = Extensions::ToHexColor(d.carPaintColor);
    // An empty list and not null: it drops stickers held from an earlier load, and Serialize then
    // writes a list instead of "null".
    stickers = std::make_shared<std::vector<std::shared_ptr<CarSticker>>>();
    glassPaintColor = Extensions::ToHexColor(d.glassPaintColor);
    neonLightColor = Extensions::ToHexColor(d.neonLightColor);
    wheelId = d.wheelId;
    wheelColor = Extensions::ToHexColor(d.wheelColor);
    spoilerId = d.spoilerId == "NONE" ? std::string() : d.spoilerId;
    spoilerColor = Extensions::ToHexColor(d.spoilerColor);
    frontCamber = d.frontCamber;
    rearCamber = d.rearCamber;
    frontSuspensionDistance = d.frontSuspensionDistance;
    rearSuspensionDistance = d.rearSuspensionDistance;
    frontSpringForce = d.frontSpringForce;
    rearSpringForce = d.rearSpringForce;
    frontDamper = d.frontDamper;
    rearDamper = d.rearDamper;
    finalDriveRatio = d.finalDriveRatio;
    gearShiftingThreshold = d.gearShiftingThreshold;
    engineUpgradeStage = d.engineUpgradeState;
    gearBoxUpgradeStage = d.gearBoxUpgradeState;
    brakesUpgradeStage = d.brakesUpgradeState;
    turboUpgradeStage = d.turboUpgradeState;
    exhaustUpgradeStage = d.exhaustUpgradeState;
    drivetrain = d.drivetrain;
    return *this;
}

std::string CarCustomizationPackData::Serialize() const {
    // The stickers become a string first, because Deserialize requires each element to be a
    // string. Their quotes are escaped again when the outer array is written.
    const std::string stickerText = stickers ? Extensions::SerializeSaveSystemObject(*stickers) : "null";
    // The order here is the format: moving or inserting an entry shifts the meaning of those after
    // it for readers of the text.
    engine::Json out = engine::Json::array({
        FloatText(carPaintSmothness),
        FloatText(carPaintMetallic),
        carPaintColor,
        stickerText,
        glassPaintColor,
        neonLightColor,
        wheelId,
        wheelColor,
        spoilerId,
        spoilerColor,
        FloatText(frontCamber),
        FloatText(rearCamber),
        FloatText(frontSuspensionDistance),
        FloatText(rearSuspensionDistance),
        FloatText(frontSpringForce),
        FloatText(rearSpringForce),
        FloatText(frontDamper),
        FloatText(rearDamper),
        FloatText(finalDriveRatio),
        FloatText(gearShiftingThreshold),
        std::to_string(engineUpgradeStage),
        std::to_string(gearBoxUpgradeStage),
        std::to_string(brakesUpgradeStage),
        std::to_string(turboUpgradeStage),
        std::to_string(exhaustUpgradeStage),
        drivetrain,
    });
    // An indent of -1 writes one compact line. The replace handler swaps invalid UTF-8 for the
    // replacement character, where the default handler would throw.
    return out.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

CarCustomizationPackData& CarCustomizationPackData::Deserialize(const std::string& text) {
    // Comes before parsing, so an oversized text costs no more than this comparison.
    if (text.size() > kMaxTextBytes)
        Refuse("the text is " + std::to_string(text.size()) + " bytes, more than " +
               std::to_string(kMaxTextBytes));
    engine::Json json = Parse(text, "the text");
    if (!json.is_array()) Refuse("the text is not a JSON array");
    if (json.size() < kElementCount)
        Refuse("the array has " + std::to_string(json.size()) + " elements, fewer than " +
               std::to_string(kElementCount));
    // Covers the whole array, including elements past the 26th: their content is ignored, but a
    // number or null among them still refuses the text.
    for (size_t i = 0; i < json.size(); ++i)
        if (!json[i].is_string()) Refuse("element " + std::to_string(i) + " is not a string");
    // Returns references into `json` without copying. get_ref throws on a non-string, so the type
    // loop has to come first.
    auto at = [&](size_t i) -> const std::string& { return json[i].get_ref<const std::string&>(); };

    // Filled aside and moved into this object at the end, so an exception from a read in between
    // leaves the current values untouched.
    CarCustomizationPackData read;
    read.carPaintSmothness = ReadFloat(at(0), 0);
    read.carPaintMetallic = ReadFloat(at(1), 1);
    read.carPaintColor = at(2);
    read.stickers = ReadStickers(at(3));
    read.glassPaintColor = at(4);
    read.neonLightColor = at(5);
    read.wheelId = at(6);
    read.wheelColor = at(7);
    read.spoilerId = at(8);
    read.spoilerColor = at(9);
    // Follows the order of elements 10 to 19: k = 2 reads element 12 into frontSuspensionDistance.
    // Swapping two entries would compile and silently swap the values.
    float* floats[] = {&read.frontCamber,
                       &read.rearCamber,
                       &read.frontSuspensionDistance,
                       &read.rearSuspensionDistance,
                       &read.frontSpringForce,
                       &read.rearSpringForce,
                       &read.frontDamper,
                       &read.rearDamper,
                       &read.finalDriveRatio,
                       &read.gearShiftingThreshold};
    for (size_t k = 0; k < std::size(floats); ++k) *floats[k] = ReadFloat(at(10 + k), 10 + k);
    // Elements 20 to 24 in the same way: k = 3 reads element 23 into turboUpgradeStage.
    int* stages[] = {&read.engineUpgradeStage, &read.gearBoxUpgradeStage, &read.brakesUpgradeStage,
                     &read.turboUpgradeStage, &read.exhaustUpgradeStage};
    for (size_t k = 0; k < std::size(stages); ++k) *stages[k] = ReadInt(at(20 + k), 20 + k);
    // Ids, colours and the drivetrain are taken as they stand, without a check against known
    // values.
    read.drivetrain = at(25);
    *this = std::move(read);
    return *this;
}
