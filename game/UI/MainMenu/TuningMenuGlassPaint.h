/*
 * Declares the glass variant of the alpha-paint menu, which keeps no state of its own: its const
 * overrides only hand the base class the glass data and price key.
 */
#pragma once
#include "UI/MainMenu/TuningMenuAlphaPaint.h"

// The window tint: its colour and how dark it is.
class TuningMenuGlassPaint : public TuningMenuAlphaPaint {
public:
    static constexpr const char* kPriceKey = "GlassPaintColor";

protected:
    const char* PriceKey() const override { return kPriceKey; }
    engine::Vector2 AlphaLimit(const CarPaintDB& db) const override;
    const PaintPtr& SavedPaint() const override;
    void SetSavedPaint(PaintPtr paint) const override;
    void Preview(CarCustomizationApplier& applier, engine::Color color) const override;
};
