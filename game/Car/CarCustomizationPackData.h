#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/Car.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "SystemsAndManagers/SaveSystem/RecordValues.h"

// The snapshot of one car's whole customization, and its text form: a compact JSON array of 26
// strings that players publish to each other. Colours are "#RRGGBBAA" texts, so the snapshot and its
// text carry exactly the same values.
class CarCustomizationPackData {
public:
    using StickerList = SaveSystemDataArchitecture::RecordList<SaveSystemDataArchitecture::CarSticker>;

    // Limits on a text from another player.
    static constexpr size_t kMaxTextBytes = 64 * 1024;
    static constexpr int kMaxJsonDepth = 16;
    static constexpr size_t kMaxStickers = 30;
    static constexpr size_t kMaxStickerTextCharacters = 100;
    static constexpr size_t kElementCount = 26;

    float carPaintSmothness = 0;
    float carPaintMetallic = 0;
    std::string carPaintColor;
    // None in a new snapshot.
    StickerList stickers;
    std::string glassPaintColor;
    std::string neonLightColor;
    std::string wheelId;
    std::string wheelColor;
    // "" means no spoiler.
    std::string spoilerId;
    std::string spoilerColor;
    float frontCamber = 0;
    float rearCamber = 0;
    float frontSuspensionDistance = 0;
    float rearSuspensionDistance = 0;
    float frontSpringForce = 0;
    float rearSpringForce = 0;
    float frontDamper = 0;
    float rearDamper = 0;
    float finalDriveRatio = 0;
    float gearShiftingThreshold = 0;
    int engineUpgradeStage = 0;
    int gearBoxUpgradeStage = 0;
    int brakesUpgradeStage = 0;
    int turboUpgradeStage = 0;
    int exhaustUpgradeStage = 0;
    // "FWD", "RWD" or "AWD"; "" when the car has none active.
    std::string drivetrain;

    // Filled from a saved car; throws when one of its camber or suspension values is absent.
    CarCustomizationPackData& Load(const std::shared_ptr<SaveSystemDataArchitecture::Car>& car);
    // From the player's saved car when the player owns it, else from the factory defaults.
    CarCustomizationPackData& Load(const std::string& carId);
    // From the factory defaults; throws "CarDefaultSettingsManager.Find: <id>" for an unknown car.
    CarCustomizationPackData& LoadDefault(const std::string& carId);

    std::string Serialize() const;
    // Reads a text of Serialize's form, which may come from another player. The text is read into a
    // new snapshot that replaces this one only when all of it reads; otherwise this one stays as it
    // was and std::runtime_error says what was wrong. Refused: texts over 64 KiB, JSON nested deeper
    // than 16, anything but an array of at least 26 strings, numbers that do not read or are not
    // finite (also inside stickers), more than 30 stickers, a missing sticker, a sticker text over 100
    // characters. Elements after the 26th are ignored; unknown ids are kept.
    CarCustomizationPackData& Deserialize(const std::string& text);
};
