#pragma once
#include <string>

#include "Car/CarPaintDecalItem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TuningMenuDecalPaint;

// A row of the sticker catalogue in the sticker editor: the sticker's picture (or, for the text
// entry, its label) and its price. A press chooses it in the editor.
class StickerUIScrollItem : public engine::Component {
public:
    // The price text's colour for a price in gold and in money.
    static constexpr engine::Color kGoldPriceColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kMoneyPriceColor{0, 1, 0, 1};

    std::string stickerId;
    bool isHovered = false;
    engine::Ref<engine::GameObject> selectBG;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> spriteImage;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> currencyImage;
    engine::Ref<engine::ui::Text> currencyValue;
    engine::Ref<TuningMenuDecalPaint> tuningMenuDecalPaint;

    void View(const CarPaintDecalItem& item, TuningMenuDecalPaint& editor);
    // Highlighted as the chosen row, or not.
    void SetHovered(bool hovered);

    void Awake() override;
};
