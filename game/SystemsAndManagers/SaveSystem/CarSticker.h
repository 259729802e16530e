#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/SerializableColor.h"
#include "SystemsAndManagers/SaveSystem/SerializableQuaternion.h"
#include "SystemsAndManagers/SaveSystem/SerializableVector3.h"

namespace SaveSystemDataArchitecture {

// One sticker or text sticker placed on a car body.
class CarSticker {
public:
    // Id of the sticker's entry in the paint and sticker catalogue.
    const std::optional<std::string>& Id() const { return id_; }
    void SetId(std::optional<std::string> value);
    // Projector position, rotation and size relative to the painted car body; a zero value is
    // created when read while absent. The setters take a present value only.
    const std::shared_ptr<SerializableVector3>& Position();
    void SetPosition(std::shared_ptr<SerializableVector3> value);
    const std::shared_ptr<SerializableQuaternion>& Rotation();
    void SetRotation(std::shared_ptr<SerializableQuaternion> value);
    const std::shared_ptr<SerializableVector3>& Scale();
    void SetScale(std::shared_ptr<SerializableVector3> value);
    // Tint from the colour picker.
    const std::shared_ptr<SerializableColor>& Color();
    void SetColor(std::shared_ptr<SerializableColor> value);
    bool IsText() const { return isText_; }
    void SetIsText(bool value);
    const std::optional<std::string>& Text() const { return text_; }
    void SetText(std::optional<std::string> value);
    // Id of the font in the font catalogue.
    const std::optional<std::string>& FontId() const { return fontId_; }
    void SetFontId(std::optional<std::string> value);
    bool Italic() const { return italic_; }
    void SetItalic(bool value);
    bool Bold() const { return bold_; }
    void SetBold(bool value);
    float TextCharacterSpacing() const { return textCharacterSpacing_; }
    void SetTextCharacterSpacing(float value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "Id", [this] { return Id(); }, [this](std::optional<std::string> x) { SetId(std::move(x)); });
        v.Member(
            "Position", [this] { return Position(); }, [this](auto x) { SetPosition(std::move(x)); });
        v.Member(
            "Rotation", [this] { return Rotation(); }, [this](auto x) { SetRotation(std::move(x)); });
        v.Member(
            "Scale", [this] { return Scale(); }, [this](auto x) { SetScale(std::move(x)); });
        v.Member(
            "Color", [this] { return Color(); }, [this](auto x) { SetColor(std::move(x)); });
        v.Member(
            "IsText", [this] { return IsText(); }, [this](bool x) { SetIsText(x); });
        v.Member(
            "Text", [this] { return Text(); },
            [this](std::optional<std::string> x) { SetText(std::move(x)); });
        v.Member(
            "FontId", [this] { return FontId(); },
            [this](std::optional<std::string> x) { SetFontId(std::move(x)); });
        v.Member(
            "Italic", [this] { return Italic(); }, [this](bool x) { SetItalic(x); });
        v.Member(
            "Bold", [this] { return Bold(); }, [this](bool x) { SetBold(x); });
        v.Member(
            "TextCharacterSpacing", [this] { return TextCharacterSpacing(); },
            [this](float x) { SetTextCharacterSpacing(x); });
    }

private:
    std::optional<std::string> id_;
    std::shared_ptr<SerializableVector3> position_;
    std::shared_ptr<SerializableQuaternion> rotation_;
    std::shared_ptr<SerializableVector3> scale_;
    std::shared_ptr<SerializableColor> color_;
    bool isText_ = false;
    std::optional<std::string> text_;
    std::optional<std::string> fontId_;
    bool italic_ = false;
    bool bold_ = false;
    float textCharacterSpacing_ = 0;
};

}  // namespace SaveSystemDataArchitecture
