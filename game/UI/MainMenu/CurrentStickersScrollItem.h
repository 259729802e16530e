#pragma once
#include <memory>
#include <string>

#include "Car/CarPaintDecalItem.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TuningMenuDecalPaint;

// A row of the sticker editor's list of the stickers on the car: the sticker's picture, or a label
// for a text sticker. A press takes that sticker up for editing.
class CurrentStickersScrollItem : public engine::Component {
public:
    std::string stickerId;
    // The sticker's place in the saved list.
    int stickerIndex = -1;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<TuningMenuDecalPaint> tuningMenuDecalPaint;

    void View(int index, const SaveSystemDataArchitecture::CarSticker& sticker, const CarPaintDecalItem& item,
              TuningMenuDecalPaint& editor);

    void Start() override;
};
