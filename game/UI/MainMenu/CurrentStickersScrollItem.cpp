/*
 * Binds one list row to a sticker and passes presses to the editor by list index.
 */
#include "UI/MainMenu/CurrentStickersScrollItem.h"

#include "UI/MainMenu/TuningMenuDecalPaint.h"

void CurrentStickersScrollItem::Start() {
    if (!button) return;
    engine::Ref<CurrentStickersScrollItem> self(this);
    button->onClick.AddListener(this, [self] {
        // The index is read at the press and not at registration, so a row filled again by View
        // reports its latest sticker.
        if (self && self->tuningMenuDecalPaint)
            self->tuningMenuDecalPaint->OnClickAnyCurrentStickersScrollItem(self->stickerIndex);
    });
}

void CurrentStickersScrollItem::View(int index, const SaveSystemDataArchitecture::CarSticker& sticker,
                                     const CarPaintDecalItem& item, TuningMenuDecalPaint& editor) {
    tuningMenuDecalPaint = &editor;
    stickerId = sticker.Id().value_or("");
    stickerIndex = index;
    const bool isText = item.carPaintUIItemType == CarPaintUIItemType::Text;
    if (image) {
        // Exactly one of picture and label is enabled, and both are set each time so that a reused
        // row can change kind.
        image->SetEnabled(!isText);
        if (!isText) image->SetSprite(item.sprite);
    }
    if (text) {
        text->SetEnabled(isText);
        if (isText) text->SetText(sticker.Text().value_or(""));
    }
}
