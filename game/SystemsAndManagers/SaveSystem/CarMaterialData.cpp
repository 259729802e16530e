/*
 * Implements the lazy colour of a paint, its comparison by value and a matching hash. Setters of
 * the car rely on Equals to decide whether a new paint counts as a change.
 */
#include "SystemsAndManagers/SaveSystem/CarMaterialData.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

const std::shared_ptr<SerializableColor>& CarMaterialData::MainColor() {
    if (!mainColor_) mainColor_ = std::make_shared<SerializableColor>();
    return mainColor_;
}

void CarMaterialData::SetMainColor(std::shared_ptr<SerializableColor> value) {
    if (!mainColor_) mainColor_ = std::make_shared<SerializableColor>();
    // Null is accepted and stored; the next MainColor() call replaces it with a zero colour.
    if (!SerializableColor::AreEqual(mainColor_, value)) ReportChange();
    mainColor_ = std::move(value);
}

bool CarMaterialData::Equals(const std::shared_ptr<CarMaterialData>& other) const {
    if (!other) return false;
    if (other.get() == this) return true;
    // Floats are compared exactly, with no tolerance. The colour field is read directly, so
    // comparing never creates a colour.
    return metallic_.Get() == other->metallic_.Get() && smoothness_.Get() == other->smoothness_.Get() &&
           SerializableColor::AreEqual(mainColor_, other->mainColor_);
}

bool CarMaterialData::AreEqual(const std::shared_ptr<CarMaterialData>& x,
                               const std::shared_ptr<CarMaterialData>& y) {
    if (!x && !y) return true;
    if (!x || !y) return false;
    return x->Equals(y);
}

int CarMaterialData::GetHashCode() const {
    if (!mainColor_) throw engine::NullReferenceError("CarMaterialData.GetHashCode: the paint has no colour");
    // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined. The
    // first step is 17 * 23 = 391 plus the metallic hash.
    std::uint32_t hash = 17;
    hash = hash * 23 + FloatHash(metallic_.Get());
    hash = hash * 23 + FloatHash(smoothness_.Get());
    hash = hash * 23 + static_cast<std::uint32_t>(mainColor_->GetHashCode());
    return static_cast<int>(hash);
}

}  // namespace SaveSystemDataArchitecture
