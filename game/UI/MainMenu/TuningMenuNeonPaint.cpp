/*
 * Points the alpha-paint menu at the neon light: the colour is previewed through the applier, the
 * paint is kept in the record's neon material, and alpha follows the neon limit.
 */
#include "UI/MainMenu/TuningMenuNeonPaint.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarPaintDB.h"

engine::Vector2 TuningMenuNeonPaint::AlphaLimit(const CarPaintDB& db) const {
    return db.neonAlphaLimit;
}

const TuningMenuAlphaPaint::PaintPtr& TuningMenuNeonPaint::SavedPaint() const {
    return Record()->NeonMaterialData();
}

void TuningMenuNeonPaint::SetSavedPaint(PaintPtr paint) const {
    Record()->SetNeonMaterialData(std::move(paint));
}

void TuningMenuNeonPaint::Preview(CarCustomizationApplier& applier, engine::Color color) const {
    applier.ApplyNeonLight(color);
}
