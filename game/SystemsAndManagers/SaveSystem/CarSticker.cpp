/*
 * Manages a sticker's placement and colour, creating default objects on first read and reporting a
 * change when a new value differs from the stored one. Position, rotation and scale refuse an
 * absent value, while the colour accepts one.
 */
#include "SystemsAndManagers/SaveSystem/CarSticker.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

namespace {
template <typename T>
void RequirePresent(const std::shared_ptr<T>& value, const char* member) {
    // Setters call this first, so a refused value leaves the sticker untouched and unreported. It
    // also guards the dereference in their Equals calls.
    if (!value)
        throw engine::NullReferenceError(std::string("CarSticker.") + member + ": the new value is absent");
}
}  // namespace

const std::shared_ptr<SerializableVector3>& CarSticker::Position() {
    if (!position_) position_ = std::make_shared<SerializableVector3>();
    return position_;
}

void CarSticker::SetPosition(std::shared_ptr<SerializableVector3> value) {
    RequirePresent(value, "Position");
    // An empty slot counts as a default vector, so setting a value equal to that default reports
    // nothing.
    if (!position_) position_ = std::make_shared<SerializableVector3>();
    if (!position_->Equals(*value)) ReportChange();
    position_ = std::move(value);
}

const std::shared_ptr<SerializableQuaternion>& CarSticker::Rotation() {
    if (!rotation_) rotation_ = std::make_shared<SerializableQuaternion>();
    return rotation_;
}

void CarSticker::SetRotation(std::shared_ptr<SerializableQuaternion> value) {
    RequirePresent(value, "Rotation");
    if (!rotation_) rotation_ = std::make_shared<SerializableQuaternion>();
    // Compared by content, so a different object with an equal rotation is stored without a
    // report.
    if (!rotation_->Equals(*value)) ReportChange();
    rotation_ = std::move(value);
}

const std::shared_ptr<SerializableVector3>& CarSticker::Scale() {
    if (!scale_) scale_ = std::make_shared<SerializableVector3>();
    return scale_;
}

void CarSticker::SetScale(std::shared_ptr<SerializableVector3> value) {
    RequirePresent(value, "Scale");
    if (!scale_) scale_ = std::make_shared<SerializableVector3>();
    if (!scale_->Equals(*value)) ReportChange();
    scale_ = std::move(value);
}

const std::shared_ptr<SerializableColor>& CarSticker::Color() {
    if (!color_) color_ = std::make_shared<SerializableColor>();
    return color_;
}

void CarSticker::SetColor(std::shared_ptr<SerializableColor> value) {
    if (!color_) color_ = std::make_shared<SerializableColor>();
    // AreEqual takes the pointers themselves, so null can be passed; it is then stored, and
    // Color() creates a new colour on the next read.
    if (!SerializableColor::AreEqual(color_, value)) ReportChange();
    color_ = std::move(value);
}

}  // namespace SaveSystemDataArchitecture
