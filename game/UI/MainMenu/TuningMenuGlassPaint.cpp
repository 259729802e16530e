/*
 * Points the alpha-paint menu at the windows: the base class gets from here the permitted alpha
 * range, the record's saved glass paint and the live tint on the car.
 */
#include "UI/MainMenu/TuningMenuGlassPaint.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarPaintDB.h"

engine::Vector2 TuningMenuGlassPaint::AlphaLimit(const CarPaintDB& db) const {
    return db.glassAlphaLimit;
}

const TuningMenuAlphaPaint::PaintPtr& TuningMenuGlassPaint::SavedPaint() const {
    return Record()->GlassMaterialData();
}

void TuningMenuGlassPaint::SetSavedPaint(PaintPtr paint) const {
    Record()->SetGlassMaterialData(std::move(paint));
}

void TuningMenuGlassPaint::Preview(CarCustomizationApplier& applier, engine::Color color) const {
    applier.ApplyGlassPaint(color);
}
