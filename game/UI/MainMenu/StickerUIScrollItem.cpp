/*
 * Fills a catalogue row from an item and reports presses to the editor. The press handler reads
 * the editor and the id when pressed, so calling View again gives the row a new sticker without
 * registering another handler.
 */
#include "UI/MainMenu/StickerUIScrollItem.h"

#include "Core/CurrencyTransaction.h"
#include "UI/MainMenu/TuningMenuDecalPaint.h"

void StickerUIScrollItem::Awake() {
    if (!button) return;
    engine::Ref<StickerUIScrollItem> self(this);
    button->onClick.AddListener(this, [self] {
        if (self && self->tuningMenuDecalPaint)
            self->tuningMenuDecalPaint->OnAnyStickerSelectedFromStickersScroll(self->stickerId);
    });
}

void StickerUIScrollItem::View(const CarPaintDecalItem& item, TuningMenuDecalPaint& editor) {
    tuningMenuDecalPaint = &editor;
    stickerId = item.id;
    const bool isText = item.carPaintUIItemType == CarPaintUIItemType::Text;
    if (spriteImage) {
        spriteImage->gameObject().SetActive(!isText);
        // A text entry has its image hidden and its sprite left untouched.
        if (!isText) spriteImage->SetSprite(item.sprite);
    }
    if (text) text->gameObject().SetActive(isText);
    const Cost price = item.cost();
    if (currencyValue) {
        // The colour depends on the currency alone and is set even when the row has no currency
        // image.
        currencyValue->SetColor(price.currency == Currency::Gold ? kGoldPriceColor : kMoneyPriceColor);
        if (currencyImage)
            if (CurrencyTransaction* transaction = CurrencyTransaction::Instance())
                transaction->SetCurrencyUI(*currencyValue, *currencyImage, price);
    }
}

void StickerUIScrollItem::SetHovered(bool hovered) {
    isHovered = hovered;
    if (selectBG) selectBG->SetActive(hovered);
}
