/*
 * Keeps a sticker's values in two ways. Plain values sit in Reported wrappers and are read and
 * written inline through Get and Set. Placement and colour are shared pointers whose getters are
 * not const and, like their setters, are defined out of line. VisitMembers walks both kinds under
 * fixed names, passing the wrappers to VisitField and the pointers to the visitor as getter and
 * setter pairs.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SaveSystem/SerializableColor.h"
#include "SystemsAndManagers/SaveSystem/SerializableQuaternion.h"
#include "SystemsAndManagers/SaveSystem/SerializableVector3.h"

namespace SaveSystemDataArchitecture {

// One sticker or text sticker placed on a car body.
class CarSticker {
public:
    // Id of the sticker's entry in the paint and sticker catalogue.
    const std::optional<std::string>& Id() const { return id_.Get(); }
    // An empty optional means no id, which stays distinct from an id that is an empty string.
    void SetId(std::optional<std::string> value) { id_.Set(std::move(value)); }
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
    bool IsText() const { return isText_.Get(); }
    void SetIsText(bool value) { isText_.Set(value); }
    const std::optional<std::string>& Text() const { return text_.Get(); }
    void SetText(std::optional<std::string> value) { text_.Set(std::move(value)); }
    // Id of the font in the font catalogue.
    const std::optional<std::string>& FontId() const { return fontId_.Get(); }
    void SetFontId(std::optional<std::string> value) { fontId_.Set(std::move(value)); }
    bool Italic() const { return italic_.Get(); }
    void SetItalic(bool value) { italic_.Set(value); }
    bool Bold() const { return bold_.Get(); }
    void SetBold(bool value) { bold_.Set(value); }
    float TextCharacterSpacing() const { return textCharacterSpacing_.Get(); }
    void SetTextCharacterSpacing(float value) { textCharacterSpacing_.Set(value); }

    // Works with any visitor type that offers Member and is accepted by VisitField. It cannot be
    // const, because the pointer getters it hands out are not const and the setters change the
    // object.
    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "Id", id_);
        // The getter is called instead of reading position_ directly, so a visitor does not meet
        // the null pointer a new sticker starts with. The explicit reference return type matters:
        // without it the lambda would return a copy of the shared pointer on each read.
        v.Member(
            "Position", [this]() -> const auto& { return Position(); },
            [this](auto x) { SetPosition(std::move(x)); });
        v.Member(
            "Rotation", [this]() -> const auto& { return Rotation(); },
            [this](auto x) { SetRotation(std::move(x)); });
        v.Member(
            "Scale", [this]() -> const auto& { return Scale(); }, [this](auto x) { SetScale(std::move(x)); });
        v.Member(
            "Color", [this]() -> const auto& { return Color(); }, [this](auto x) { SetColor(std::move(x)); });
        VisitField(v, "IsText", isText_);
        VisitField(v, "Text", text_);
        VisitField(v, "FontId", fontId_);
        VisitField(v, "Italic", italic_);
        VisitField(v, "Bold", bold_);
        VisitField(v, "TextCharacterSpacing", textCharacterSpacing_);
    }

private:
    Reported<std::optional<std::string>> id_;
    // These four pointers start null and are not wrapped in Reported, so code inside the class
    // should go through the accessors and not touch them directly.
    std::shared_ptr<SerializableVector3> position_;
    std::shared_ptr<SerializableQuaternion> rotation_;
    std::shared_ptr<SerializableVector3> scale_;
    std::shared_ptr<SerializableColor> color_;
    // The braces give the flags and the spacing a defined start value; the optional texts start
    // absent.
    Reported<bool> isText_{false};
    Reported<std::optional<std::string>> text_;
    Reported<std::optional<std::string>> fontId_;
    Reported<bool> italic_{false};
    Reported<bool> bold_{false};
    Reported<float> textCharacterSpacing_{0};
};

}  // namespace SaveSystemDataArchitecture
