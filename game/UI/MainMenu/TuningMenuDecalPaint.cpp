/*
 * Lets the player place, edit and remove stickers on the garage car's body. A choice in the
 * catalogue arms Update, which casts a ray from the pointer to the body and opens a live decal
 * there; the gizmo, colour picker and text panel then change that decal. Applying writes it to the
 * record in body space and has the applier redraw the stickers, after which Reset returns to the
 * catalogue. The playerHaveCurrentSticker flag tells an edit of a saved sticker from a new one,
 * which must be paid for. The body is detached from the car while the menu is open and put back on
 * closing.
 */
#include "UI/MainMenu/TuningMenuDecalPaint.h"

#include <stdexcept>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarPaintDB.h"
#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "MainMenu/GarageOrbitCamera.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "Utilities/EventSystemSingleton.h"
#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace {
using engine::Color;
using engine::Quaternion;
using engine::Vector3;
namespace save = SaveSystemDataArchitecture;
using MenuHelpers::Localized;

bool IsText(const CarPaintDecalItem& item) {
    return item.carPaintUIItemType == CarPaintUIItemType::Text;
}

// Scene references may be left unset, so this and ShowOf skip a null one.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <typename T>
void ShowOf(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Rows after the first stand from it by one row's size and the gap along the list's axis.
void PlaceRow(engine::GameObject& first, engine::GameObject& row, int index, bool horizontal) {
    constexpr float kGap = 20;
    auto& from = engine::ui::RectTransform::Of(first);
    // With a first row 100 wide and the gap of 20, row 3 of a horizontal list stands 3 * 120 = 360
    // to the right. Vertical lists subtract instead, and index 0 stays where the first row is.
    engine::Vector2 at = from.anchoredPosition();
    if (horizontal)
        at.x += (from.sizeDelta().x + kGap) * static_cast<float>(index);
    else
        at.y -= (from.sizeDelta().y + kGap) * static_cast<float>(index);
    engine::ui::RectTransform::Of(row).SetAnchoredPosition(at);
}

template <typename Row>
Row* MakeRow(const std::string& path, engine::GameObject& first) {
    // The copy gets the same parent as the first row, so that PlaceRow's anchored positions share
    // one origin. Callers must handle a null result.
    engine::GameObject* made = engine::Instantiate(path, first.transform().parent());
    Row* row = made ? made->GetComponent<Row>() : nullptr;
    if (!row) engine::Log::Error("TuningMenuDecalPaint : no row template \"" + path + "\"");
    return row;
}
}  // namespace

// ---- Catalogue look-ups

const CarPaintDecalItem& TuningMenuDecalPaint::FindStickerDataById(const std::string& id) {
    // The reference points into the catalogue, so without a catalogue there is nothing to return
    // and the call throws.
    const CarPaintDB* db = CarPaintDB::Instance();
    if (!db) throw std::runtime_error("FindStickerDataById: " + id);
    return db->FindStickerDataById(id);
}

StickerUIScrollItem& TuningMenuDecalPaint::FindStickerUIScrollItemById(const std::string& id) {
    for (auto& row : spawnedStickersUIScrollItems)
        if (row && row->stickerId == id) return *row;
    throw std::runtime_error("FindStickerUIScrollItemById: " + id);
}

// The dropdown's index is used directly as an index into the font list. Out of range falls back to
// the first font; null comes back when there is no database or no font.
const FontItem* TuningMenuDecalPaint::SelectedFont() const {
    const CarPaintDB* db = CarPaintDB::Instance();
    if (!db || db->fonts.empty()) return nullptr;
    const int index = textPanelFontsDropdown ? textPanelFontsDropdown->Value() : 0;
    return Extensions::HaveIndex(db->fonts, index) ? &db->fonts[static_cast<size_t>(index)]
                                                   : &db->fonts.front();
}

// Drops control characters and keeps at most kMaxTextCharacters of the rest, walking the text by
// UTF-8 sequences so that a cut never splits a complete character. "A", a line feed and "B" come
// out as "AB".
std::string TuningMenuDecalPaint::CleanStickerText(const std::string& text) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A
        // stray continuation byte such as 0x85 is taken as one byte, so the loop still moves on.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text is shortened to the bytes that are left, which
        // keeps append and the next step inside the string.
        if (i + length > text.size()) length = text.size() - i;
        const bool control = lead < 0x20 || lead == 0x7F ||
                             // U+0080 to U+009F, written C2 80 to C2 9F.
                             (lead == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (!control) {
            // The limit counts characters, not bytes: a two-byte letter uses up one. Dropped
            // control characters don't count.
            if (characters == kMaxTextCharacters) break;
            out.append(text, i, length);
            ++characters;
        }
        i += length;
    }
    return out;
}

std::shared_ptr<TuningMenuDecalPaint::StickerList> TuningMenuDecalPaint::Stickers() {
    const auto& record = Record();
    if (!record) throw std::runtime_error("TuningMenuDecalPaint: the garage shows no saved car");
    // A record without a list gets an empty one here, so callers can use the result without a null
    // check; only the missing record throws.
    if (!record->Stickers()) record->SetStickers(std::make_shared<StickerList>());
    return record->Stickers();
}

// ---- Start-up

void TuningMenuDecalPaint::Awake() {
    // Before the game is initialized nothing is set up here; OnMenuShow makes the same two calls,
    // and both return at once when already done.
    if (Initializer::Initialized) {
        Init();
        Subscribe();
    }
}

void TuningMenuDecalPaint::Init() {
    if (inited) return;
    inited = true;
    // The tool bar's authored height has to be read before SetActiveCatalogue first moves the bar,
    // which is why OnMenuShow calls Init ahead of Reset.
    if (topLeftEditToolsRectTransform)
        yPositionOfTopLeftEditToolsRectTransform = topLeftEditToolsRectTransform->anchoredPosition().y;
    const CarPaintDB* db = CarPaintDB::Instance();
    if (stickersUIScrollItem) {
        engine::GameObject& first = stickersUIScrollItem->gameObject();
        // Hidden first, so that an empty catalogue leaves no blank row on screen.
        first.SetActive(false);
        // The conditional yields a temporary copy of the catalogue in both cases; the reference
        // keeps it alive until the end of this block.
        const auto& items = db ? db->decalItems : std::vector<CarPaintDecalItem>();
        for (size_t i = 0; i < items.size(); ++i) {
            // The scene's own row serves as item 0 and the others are made from the template.
            StickerUIScrollItem* row =
                i == 0 ? stickersUIScrollItem.get() : MakeRow<StickerUIScrollItem>(stickerRowTemplate, first);
            if (!row) break;
            PlaceRow(first, row->gameObject(), static_cast<int>(i), true);
            row->View(items[i], *this);
            row->gameObject().SetActive(true);
            spawnedStickersUIScrollItems.emplace_back(row);
        }
    }
    if (textPanelFontsDropdown && db) {
        textPanelFontsDropdown->options.clear();
        // The options are added in the order of the font list, because SelectedFont turns the
        // dropdown's index straight into a font.
        for (const FontItem& font : db->fonts) textPanelFontsDropdown->options.push_back({"Font", font.font});
        textPanelFontsDropdown->UpdateView();
    }
    if (textPanelCharacterSpacingSlider && db) {
        textPanelCharacterSpacingSlider->SetMinValue(db->textChacterLimit.x);
        textPanelCharacterSpacingSlider->SetMaxValue(db->textChacterLimit.y);
    }
    // The scene's row becomes entry 0 of the pool; RefreshCurrentStickersPanel adds further rows
    // behind it and places them relative to it.
    if (currentStickersScrollItem) spawnedStickersScrollItems.push_back(currentStickersScrollItem);
}

void TuningMenuDecalPaint::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    // The handlers hold a Ref and test it before use, so an event that arrives after the menu is
    // gone does nothing.
    engine::Ref<TuningMenuDecalPaint> self(this);
    if (colorPicker)
        colorPicker->onChanged.Add(this, [self](Color color) {
            if (self) self->OnChangedColorPicker(color);
        });
    if (textPanelFontsDropdown)
        textPanelFontsDropdown->onValueChanged.Add(this, [self](int index, CustomDropdownItem* item) {
            if (self) self->OnUpdateTextPanelFontDropdown(index, item);
        });
    if (textPanelCharacterSpacingSlider)
        textPanelCharacterSpacingSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnUpdateTextPanelCharacterSpacingSlider(value);
        });
    if (textPanelInputField)
        textPanelInputField->onValueChanged.AddListener(this, [self](const std::string& text) {
            if (self) self->OnUpdateTextPanelInputField(text);
        });
    // Both toggles share one handler, since RenderText reads the two states itself.
    for (auto* toggle : {textPanelBoldToggle.get(), textPanelItalicToggle.get()})
        if (toggle)
            toggle->onValueChanged.AddListener(this, [self](bool) {
                if (self) self->OnUpdateTextPanelBoldOrItalic();
            });
    if (customTransformGizmo) {
        customTransformGizmo->onUpdatePosition.Add(this, [self](Vector3 position) {
            if (self) self->OnUpdateCustomTransformGizmoPosition(position);
        });
        customTransformGizmo->onUpdateRotation.Add(this, [self](Quaternion rotation) {
            if (self) self->OnUpdateCustomTransformGizmoRotation(rotation);
        });
        customTransformGizmo->onUpdateScale.Add(this, [self](Vector3 scale) {
            if (self) self->OnUpdateCustomTransformGizmoScale(scale);
        });
    }
    // Ties a button to a member function, with the same test of the menu as the handlers above;
    // unset buttons are skipped.
    auto click = [this, self](const engine::Ref<engine::ui::Button>& button,
                              void (TuningMenuDecalPaint::*method)()) {
        if (!button) return;
        button->onClick.AddListener(this, [self, method] {
            if (self) (self.get()->*method)();
        });
    };
    click(applyStickerButton, &TuningMenuDecalPaint::OnClickApplyStickerButton);
    click(removeStickerButton, &TuningMenuDecalPaint::OnClickRemoveStickerButton);
    click(currentStickersPanelCleanAllButton, &TuningMenuDecalPaint::OnClickCleanAllStickersButton);
}

// ---- Opening and closing

void TuningMenuDecalPaint::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    // Stays off until OnMenuClose turns it on again, so the two calls must remain paired.
    engine::input::Pointer::SetMultiTouchEnabled(false);
    Init();
    Subscribe();
    // Reset needs the tool bar height and the rows that Init prepares.
    Reset();
    if (colorPicker) colorPicker->SetColor(Color::white(), false);
    Show(touchCarToApplyStickerHintingImage, false);
    DetachBody();
}

void TuningMenuDecalPaint::OnMenuClose() {
    // Comes first so that the menu already counts as closed: the callback in
    // OnClickAnyCurrentStickersScrollItem tests isOpen before it shows a decal.
    TuningMenuBase::OnMenuClose();
    engine::input::Pointer::SetMultiTouchEnabled(true);
    ShowOf(customTransformGizmo, false);
    Show(touchCarToApplyStickerHintingImage, false);
    // An unapplied decal is discarded here; nothing of it has reached the record.
    DestroyLiveDecal();
    AttachBody();
}

// Back to browsing: no sticker chosen, no live decal, the editing tools hidden and the list of the
// car's stickers up to date. It runs on opening, on cancelling and after an applied or removed
// sticker.
void TuningMenuDecalPaint::Reset() {
    ShowOf(colorPicker, false);
    Show(actionButtons, false);
    Show(textPanel, false);
    SetActiveCatalogue(true);
    for (auto& row : spawnedStickersUIScrollItems)
        if (row) row->SetHovered(false);
    // Must be cleared, or choosing the same sticker again would be taken for a repeated click and
    // ignored.
    currentHoveredStickerUIScrollItem.reset();
    currentEditingStickerId.clear();
    currentEditingStickerIndex = -1;
    currentChosenStickerRowIndex = -1;
    // The panel has to be visible before the refresh, which returns early while it is inactive.
    Show(currentStickersPanel, true);
    RefreshCurrentStickersPanel();
    if (decalText) decalText->SetActive(false);
    DestroyLiveDecal();
    ShowOf(customTransformGizmo, false);
    checkingCarBodyForAddSticker = false;
    playerHaveCurrentSticker = false;
    currentEditingPaintable.reset();
}

void TuningMenuDecalPaint::SetActiveCatalogue(bool active) {
    ShowOf(stickersScrollRect, active);
    // With the catalogue hidden the tool bar moves to a fixed height, and it returns to the
    // authored one when the catalogue is shown.
    if (topLeftEditToolsRectTransform)
        Extensions::SetAnchorPosY(
            *topLeftEditToolsRectTransform,
            active ? yPositionOfTopLeftEditToolsRectTransform : kToolBarHeightWithoutCatalogue);
}

void TuningMenuDecalPaint::DetachBody() {
    CarBehaviour* car = Car();
    CarCustomizationApplier* applier = Applier();
    if (!applier) return;
    // Kinematic while the menu is open, so physics does not move the car while its colliders are
    // off and its body is detached.
    if (engine::Rigidbody* body = car->Rigidbody()) body->SetIsKinematic(true);
    applier->SetCollidersEnabled(false);
    if (engine::Renderer* renderer = applier->bodyMaterial.Renderer()) {
        engine::Transform& bodyTransform = renderer->transform();
        // The parent is noted only if there is one. If the body is already detached, the parent
        // and index stored earlier survive, and AttachBody can still put it back.
        if (bodyTransform.parent()) {
            // Parent and sibling index must be read before SetParent, which loses both.
            bodyTransformParent = bodyTransform.parent();
            bodyTransformSiblingIndex = bodyTransform.GetSiblingIndex();
            bodyTransform.SetParent(nullptr, true);
        }
    }
    applier->AddPaintComponentsForStickers(true);
}

void TuningMenuDecalPaint::AttachBody() {
    // Without Init the menu was never opened, so there is nothing to put back.
    if (!inited) return;
    CarBehaviour* car = Car();
    CarCustomizationApplier* applier = Applier();
    if (!applier) return;
    if (engine::Rigidbody* body = car->Rigidbody()) body->SetIsKinematic(false);
    applier->SetCollidersEnabled(true);
    if (engine::Renderer* renderer = applier->bodyMaterial.Renderer(); renderer && bodyTransformParent) {
        engine::Transform& bodyTransform = renderer->transform();
        bodyTransform.SetParent(bodyTransformParent.get(), true);
        // The index counts among the new parent's children, so it can only be set after SetParent.
        bodyTransform.SetSiblingIndex(bodyTransformSiblingIndex);
    }
    if (applier->meshColliderForDecals) engine::Destroy(applier->meshColliderForDecals.get());
}

// ---- The list of the car's stickers

void TuningMenuDecalPaint::RefreshCurrentStickersPanel() {
    if (!currentStickersPanel || !currentStickersPanel->activeInHierarchy() || !Record()) return;
    // Rows are reused, so they are hidden first and shown again one by one. With 5 rows and 3
    // stickers left, the last two stay hidden.
    for (auto& row : spawnedStickersScrollItems)
        if (row) row->gameObject().SetActive(false);
    // The record keeps the list alive; the pointer returned by Stickers is gone after this
    // statement.
    const StickerList& stickers = *Stickers();
    for (size_t i = 0; i < stickers.size(); ++i) {
        // Rows are made in order, so a new one lands exactly at index i and row and sticker
        // numbers stay equal. That number is what a click on the row later uses to find the
        // sticker.
        if (i >= spawnedStickersScrollItems.size()) {
            if (!currentStickersScrollItem) break;
            auto* row = MakeRow<CurrentStickersScrollItem>(currentStickerRowTemplate,
                                                           currentStickersScrollItem->gameObject());
            if (!row) break;
            PlaceRow(currentStickersScrollItem->gameObject(), row->gameObject(), static_cast<int>(i), false);
            spawnedStickersScrollItems.emplace_back(row);
        }
        auto& row = spawnedStickersScrollItems[i];
        if (!row || !stickers[i]) continue;
        try {
            row->View(static_cast<int>(i), *stickers[i], FindStickerDataById(stickers[i]->Id().value_or("")),
                      *this);
        } catch (const std::exception& e) {
            // A sticker the catalogue no longer holds stays on the record but gets no row.
            engine::Log::Error(std::string("TuningMenuDecalPaint.RefreshCurrentStickersPanel : ") + e.what());
            row->gameObject().SetActive(false);
            continue;
        }
        row->gameObject().SetActive(true);
    }
    // The count is the list's size, so stickers left without a row are included.
    if (currentStickersCountText)
        currentStickersCountText->SetText(std::to_string(stickers.size()) + "/" +
                                          std::to_string(MaxStickerCount));
    if (currentStickersScrollRect) currentStickersScrollRect->SetVerticalNormalizedPosition(0);
    ShowOf(currentStickersPanelCleanAllButton, !stickers.empty());
}

// ---- Choosing and placing

void TuningMenuDecalPaint::OnAnyStickerSelectedFromStickersScroll(const std::string& stickerId) {
    // An unknown id throws here, before the selection has changed.
    StickerUIScrollItem& chosen = FindStickerUIScrollItemById(stickerId);
    if (currentHoveredStickerUIScrollItem.get() == &chosen) return;
    MenuHelpers::Play(ClipType::Forward);
    for (size_t i = 0; i < spawnedStickersUIScrollItems.size(); ++i) {
        auto& row = spawnedStickersUIScrollItems[i];
        if (!row) continue;
        row->SetHovered(row.get() == &chosen);
        if (row.get() == &chosen) currentChosenStickerRowIndex = static_cast<int>(i);
    }
    currentHoveredStickerUIScrollItem = &chosen;
    currentEditingStickerId = stickerId;
    // With a decal already live, only its picture is exchanged; its place, size and colour stay.
    // Otherwise Update waits for a touch on the body.
    if (currentEditingPaintDecal) {
        SetDecalPicture(FindStickerDataById(stickerId));
        return;
    }
    Show(touchCarToApplyStickerHintingImage, true);
    checkingCarBodyForAddSticker = true;
}

void TuningMenuDecalPaint::Update() {
    // The ray is cast only between choosing a sticker and placing it, and only while the pointer
    // is held down.
    if (!isOpen || !checkingCarBodyForAddSticker || !engine::input::Pointer::held()) return;
    // A press on the interface must not place a sticker on the car behind it.
    if (CustomTransformGizmoForStickers::PointerOverInterface()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector2 at = engine::input::Pointer::position();
    const engine::Ray ray = camera->ScreenPointToRay({at.x, at.y, 0});
    engine::RaycastHit hit;
    engine::kits::Paintable* paintable = nullptr;
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit) && hit.collider)
        paintable = hit.collider->gameObject().GetComponent<engine::kits::Paintable>();
    // A miss, or a hit on something that can't be painted, leaves the search armed, so the player
    // may drag on until the pointer meets the body.
    if (!paintable) {
        currentEditingPaintable.reset();
        return;
    }
    // Set before the decal is opened, because applying later needs the body to convert the decal's
    // pose. ShowLiveDecal then disarms the search, so one touch gives one decal.
    currentEditingPaintable = paintable;
    // The decal faces into the surface, against the normal: on a roof with normal (0, 1, 0) it
    // looks along (0, -1, 0). The camera's up vector keeps the picture upright for the player.
    EnterEditModeForNewSticker(FindStickerDataById(currentEditingStickerId), hit.point,
                               Quaternion::LookRotation(-hit.normal, camera->transform().up()),
                               Vector3::one());
}

void TuningMenuDecalPaint::EnterEditModeForNewSticker(const CarPaintDecalItem& item, Vector3 position,
                                                      Quaternion rotation, Vector3 scale) {
    // The defaults go into the panel first, since the settings below are read back from its
    // widgets.
    if (IsText(item)) ShowTextPanelWithDefaults();
    // Items marked for it start white; the others take over the colour the picker has now.
    const Color color = item.selectSetColorWhite || !colorPicker ? Color::white() : colorPicker->currentColor;
    TextSettings text;
    text.text = textPanelInputField ? textPanelInputField->text() : kDefaultText;
    if (const FontItem* font = SelectedFont()) text.fontId = font->id;
    text.italic = textPanelItalicToggle && textPanelItalicToggle->isOn();
    text.bold = textPanelBoldToggle && textPanelBoldToggle->isOn();
    text.spacing = textPanelCharacterSpacingSlider ? textPanelCharacterSpacingSlider->value() : 0;
    ShowLiveDecal(position, rotation, scale, color, IsText(item), text, item, false);
}

void TuningMenuDecalPaint::OnClickAnyCurrentStickersScrollItem(int stickerIndex) {
    const std::shared_ptr<StickerList> list = Stickers();
    const StickerList& stickers = *list;
    if (!Extensions::HaveIndex(stickers, stickerIndex) || !stickers[static_cast<size_t>(stickerIndex)])
        return;
    CarCustomizationApplier* applier = Applier();
    // Reset clears the paintable and no touch has set it on this path, so it comes from the
    // applier.
    if (!currentEditingPaintable && applier) currentEditingPaintable = applier->Paintable();
    if (!currentEditingPaintable || !applier) {
        engine::Log::Error(
            "TuningMenuDecalPaint.OnClickAnyCurrentStickersScrollItem : the car body is not paintable");
        return;
    }
    MenuHelpers::Play(ClipType::Forward);
    std::shared_ptr<CarSticker> sticker = stickers[static_cast<size_t>(stickerIndex)];
    // Throws for an id the catalogue lacks, before the editing state below is touched.
    const CarPaintDecalItem& item = FindStickerDataById(sticker->Id().value_or(""));
    currentEditingStickerId = sticker->Id().value_or("");
    currentEditingStickerIndex = stickerIndex;
    // The catalogue is hidden while a saved sticker is edited, so its picture keeps matching the
    // id on the record.
    SetActiveCatalogue(false);
    playerHaveCurrentSticker = true;

    const engine::Transform& body = currentEditingPaintable->transform();
    // Position and rotation are stored relative to the body and turned into world values here.
    // With the body at (1, 0, 0), unrotated and unscaled, a stored (0, 1, 0) becomes (1, 1, 0).
    // The scale is used as stored, just as WriteLiveDecal saves it.
    const Vector3 position = body.TransformPoint(sticker->Position()->Vector3());
    const Quaternion rotation = Extensions::TransformRotation(body, sticker->Rotation()->Quaternion());
    const Vector3 scale = sticker->Scale()->Vector3();
    const Color color = sticker->Color()->Color();
    TextSettings text{sticker->Text().value_or(kDefaultText), sticker->FontId().value_or(""),
                      sticker->Italic(), sticker->Bold(), sticker->TextCharacterSpacing()};
    const bool isText = sticker->IsText();
    engine::Ref<TuningMenuDecalPaint> self(this);
    // The callback may run after this method has returned, so it takes copies of the item and the
    // settings.
    const CarPaintDecalItem row = item;
    // The live decal appears once the applier has finished, and not at all if the menu was closed
    // in the meantime.
    applier->ApplyDecals(list, sticker, [self, position, rotation, scale, color, isText, text, row] {
        if (self && self->isOpen)
            self->ShowLiveDecal(position, rotation, scale, color, isText, text, row, true);
    });
}

// ---- The live decal

void TuningMenuDecalPaint::ShowLiveDecal(Vector3 position, Quaternion rotation, Vector3 scale, Color color,
                                         bool isText, const TextSettings& text, const CarPaintDecalItem& item,
                                         bool existing) {
    // At most one decal is live, so the previous one goes first.
    DestroyLiveDecal();
    engine::GameObject* made = engine::Instantiate(paintDecalPrefab);
    auto* decal = made ? made->GetComponent<engine::kits::DecalPainter>() : nullptr;
    if (!decal) {
        engine::Log::Error("TuningMenuDecalPaint : no live decal template \"" + paintDecalPrefab + "\"");
        if (made) engine::Destroy(made);
        return;
    }
    // Must be set before the text and colour steps below, whose handlers work on the current
    // decal.
    currentEditingPaintDecal = decal;
    decal->transform().SetPositionAndRotation(position, rotation);
    decal->scale = scale;
    // The saved flag and the catalogue item must both say text; otherwise the decal is shown as a
    // picture.
    if (isText && IsText(item)) {
        // Defaults first, then the sticker's own settings over them, without notifying, so the
        // text is not rendered again for every widget.
        ShowTextPanelWithDefaults();
        // Saved text passes the same filter as typed text.
        if (textPanelInputField) textPanelInputField->SetTextWithoutNotify(CleanStickerText(text.text));
        if (textPanelFontsDropdown) {
            // Index 0, the first font, is the starting value and stands when there is no database.
            // A lookup that throws is logged and does not stop the decal from being shown.
            int index = 0;
            try {
                if (const CarPaintDB* db = CarPaintDB::Instance()) db->FindFontDataById(text.fontId, index);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("TuningMenuDecalPaint.ShowLiveDecal : ") + e.what());
            }
            textPanelFontsDropdown->SetValueWithoutNotify(index);
        }
        if (textPanelItalicToggle) textPanelItalicToggle->SetIsOnWithoutNotify(text.italic);
        if (textPanelBoldToggle) textPanelBoldToggle->SetIsOnWithoutNotify(text.bold);
        if (textPanelCharacterSpacingSlider)
            textPanelCharacterSpacingSlider->SetValueWithoutNotify(text.spacing);
        // The silent set above raised no event, so the handler is called by hand to refresh the
        // number beside the slider.
        OnUpdateTextPanelCharacterSpacingSlider(
            textPanelCharacterSpacingSlider ? textPanelCharacterSpacingSlider->value() : 0);
        decal->texture.reset();
        // Text uses the render texture as the decal's shape and has no texture; a picture has a
        // texture and no shape. Both are set each time, so nothing is left of the other kind.
        decal->shape = textRenderTexture;
        RenderText();
    } else {
        Show(textPanel, false);
        decal->texture = item.sprite ? item.sprite->texture : nullptr;
        decal->shape.reset();
    }
    if (colorPicker) {
        colorPicker->SetColor(color, false);
        // Read back from the picker, so that decal and picker agree on the colour.
        decal->color = colorPicker->currentColor;
    } else {
        decal->color = color;
    }
    if (customTransformGizmo) {
        // The gizmo starts at the decal's pose and size; from then on its events drive the decal.
        customTransformGizmo->transform().SetPositionAndRotation(position, rotation);
        customTransformGizmo->SetScale(scale);
        customTransformGizmo->gameObject().SetActive(true);
    }
    Show(touchCarToApplyStickerHintingImage, false);
    checkingCarBodyForAddSticker = false;
    // Decides what the two action buttons do: a saved sticker is overwritten or removed after a
    // question, a new one is paid for or simply cancelled.
    playerHaveCurrentSticker = existing;
    ShowOf(colorPicker, true);
    SetActiveActionButtons(true);
    Show(currentStickersPanel, false);
    // The camera turns to a saved sticker, which may be out of view; a new one is where the player
    // just touched.
    if (existing)
        if (GarageOrbitCamera* orbit = GarageOrbitCamera::Instance())
            orbit->LookAtTransform(decal->transform());
}

void TuningMenuDecalPaint::SetDecalPicture(const CarPaintDecalItem& item) {
    if (!currentEditingPaintDecal) return;
    if (IsText(item)) {
        ShowTextPanelWithDefaults();
        currentEditingPaintDecal->texture.reset();
        currentEditingPaintDecal->shape = textRenderTexture;
        RenderText();
    } else {
        Show(textPanel, false);
        currentEditingPaintDecal->texture = item.sprite ? item.sprite->texture : nullptr;
        currentEditingPaintDecal->shape.reset();
    }
}

void TuningMenuDecalPaint::DestroyLiveDecal() {
    if (currentEditingPaintDecal) {
        // Gone from now on, though the object itself goes at the end of the frame.
        currentEditingPaintDecal->gameObject().SetActive(false);
        engine::Destroy(&currentEditingPaintDecal->gameObject());
    }
    currentEditingPaintDecal.reset();
}

void TuningMenuDecalPaint::SetActiveActionButtons(bool active) {
    Show(actionButtons, active);
}

// ---- The text panel

void TuningMenuDecalPaint::ShowTextPanelWithDefaults() {
    Show(textPanel, true);
    if (textPanelFontsDropdown) textPanelFontsDropdown->SetValueWithoutNotify(0);
    if (textPanelBoldToggle) textPanelBoldToggle->SetIsOnWithoutNotify(false);
    if (textPanelItalicToggle) textPanelItalicToggle->SetIsOnWithoutNotify(false);
    if (textPanelCharacterSpacingSlider) textPanelCharacterSpacingSlider->SetValueWithoutNotify(0);
    if (textPanelCharacterSpacingSliderValueText && textPanelCharacterSpacingSlider)
        textPanelCharacterSpacingSliderValueText->SetText(
            NumberFormat::EnUS().FormatFixed(textPanelCharacterSpacingSlider->value(), 1));
    if (textPanelInputField) textPanelInputField->SetTextWithoutNotify(kDefaultText);
}

void TuningMenuDecalPaint::RenderText() {
    if (!decalText) return;
    const FontItem* font = SelectedFont();
    // Everything is read from the widgets, not passed in, so the panel's handlers can share this
    // method and ignore their arguments.
    decalText->SetText(textPanelInputField ? textPanelInputField->text() : kDefaultText,
                       font ? font->font : nullptr, textPanelBoldToggle && textPanelBoldToggle->isOn(),
                       textPanelItalicToggle && textPanelItalicToggle->isOn(),
                       textPanelCharacterSpacingSlider ? textPanelCharacterSpacingSlider->value() : 0);
    decalText->SetActive(true);
}

void TuningMenuDecalPaint::OnUpdateTextPanelFontDropdown(int, CustomDropdownItem*) {
    RenderText();
}

void TuningMenuDecalPaint::OnUpdateTextPanelCharacterSpacingSlider(float value) {
    if (textPanelCharacterSpacingSliderValueText)
        textPanelCharacterSpacingSliderValueText->SetText(NumberFormat::EnUS().FormatFixed(value, 1));
    RenderText();
}

void TuningMenuDecalPaint::OnUpdateTextPanelInputField(const std::string& text) {
    const std::string clean = CleanStickerText(text);
    // The cleaned text goes back into the field before rendering, which reads the field. Setting
    // it silently keeps this handler from being called again.
    if (clean != text && textPanelInputField) textPanelInputField->SetTextWithoutNotify(clean);
    RenderText();
}

void TuningMenuDecalPaint::OnUpdateTextPanelBoldOrItalic() {
    RenderText();
}

// ---- Colour and gizmo

void TuningMenuDecalPaint::OnChangedColorPicker(Color color) {
    // Without a live decal the picker still keeps its colour, which the next new sticker may take
    // over.
    if (currentEditingPaintDecal) currentEditingPaintDecal->color = color;
}

void TuningMenuDecalPaint::OnUpdateCustomTransformGizmoPosition(Vector3 position) {
    if (currentEditingPaintDecal) currentEditingPaintDecal->transform().SetPosition(position);
}

void TuningMenuDecalPaint::OnUpdateCustomTransformGizmoRotation(Quaternion rotation) {
    if (currentEditingPaintDecal) currentEditingPaintDecal->transform().SetRotation(rotation);
}

void TuningMenuDecalPaint::OnUpdateCustomTransformGizmoScale(Vector3 scale) {
    // The size belongs to the decal painter, not to its transform, and is saved from there too.
    if (currentEditingPaintDecal) currentEditingPaintDecal->scale = scale;
}

// ---- Applying and removing

void TuningMenuDecalPaint::WriteLiveDecal(CarSticker& record, const CarPaintDecalItem& item) {
    // Needs both the live decal and the paintable; OnClickApplyStickerButton checks them before
    // calling.
    engine::Transform& decal = currentEditingPaintDecal->transform();
    // Parented to the body for a moment, keeping its world pose, so that its local position and
    // rotation are the body-relative values to save. Unparented again below.
    decal.SetParent(&currentEditingPaintable->transform(), true);
    record.SetPosition(std::make_shared<save::SerializableVector3>(decal.localPosition()));
    record.SetRotation(std::make_shared<save::SerializableQuaternion>(decal.localRotation()));
    decal.SetParent(nullptr, true);
    record.SetScale(std::make_shared<save::SerializableVector3>(currentEditingPaintDecal->scale));
    record.SetColor(std::make_shared<save::SerializableColor>(colorPicker ? colorPicker->currentColor
                                                                          : currentEditingPaintDecal->color));
    record.SetIsText(IsText(item));
    // For a picture the text fields of the record are left as they are.
    if (!IsText(item)) return;
    // Takes the text last given to decalText, so the record matches what was rendered.
    record.SetText(decalText ? decalText->Text() : std::string(kDefaultText));
    if (const FontItem* font = SelectedFont()) record.SetFontId(font->id);
    record.SetBold(textPanelBoldToggle && textPanelBoldToggle->isOn());
    record.SetItalic(textPanelItalicToggle && textPanelItalicToggle->isOn());
    record.SetTextCharacterSpacing(textPanelCharacterSpacingSlider ? textPanelCharacterSpacingSlider->value()
                                                                   : 0);
}

void TuningMenuDecalPaint::OnClickApplyStickerButton() {
    if (!currentEditingPaintDecal || !currentEditingPaintable) return;
    const std::shared_ptr<StickerList> list = Stickers();
    // An edit changes the saved sticker in place and costs nothing.
    if (playerHaveCurrentSticker) {
        if (!Extensions::HaveIndex(*list, currentEditingStickerIndex)) return;
        CarSticker& sticker = *(*list)[static_cast<size_t>(currentEditingStickerIndex)];
        WriteLiveDecal(sticker, FindStickerDataById(sticker.Id().value_or("")));
        FinishApply();
        return;
    }
    // The limit is checked before the price, so a full list is reported and nothing is charged. At
    // a size equal to the limit no further sticker fits.
    if (static_cast<int>(list->size()) >= MaxStickerCount) {
        MenuHelpers::Notify("reachedMaxStickerCount");
        return;
    }
    // An unknown id throws here, ahead of the payment.
    const CarPaintDecalItem& item = FindStickerDataById(currentEditingStickerId);
    const Cost cost = item.cost();
    if (!CurrencyTransaction::IsThereEnoughCurrencyForTransaction(cost)) {
        MenuHelpers::Notify("notEnoughMoney");
        return;
    }
    // Stickers are paid at once, with no confirmation.
    CurrencyTransaction::Substract(cost);
    auto sticker = std::make_shared<CarSticker>();
    sticker->SetId(item.id);
    WriteLiveDecal(*sticker, item);
    // The record receives a new list with the sticker at its end; code still holding the old list
    // sees no change in it.
    auto added = std::make_shared<StickerList>(*list);
    added->push_back(sticker);
    Record()->SetStickers(added);
    FinishApply();
}

void TuningMenuDecalPaint::FinishApply() {
    MenuHelpers::Play(ClipType::Forward);
    // Marks the change for the server; nothing is sent from here.
    SaveSystem::anyUpdateForServer = true;
    CarCustomizationApplier* applier = Applier();
    if (!applier) {
        Reset();
        return;
    }
    engine::Ref<TuningMenuDecalPaint> self(this);
    // Reset waits until the applier is done, so the live decal stays visible until then.
    applier->ApplyDecals(Stickers(), nullptr, [self] {
        if (self) self->Reset();
    });
}

void TuningMenuDecalPaint::OnClickRemoveStickerButton() {
    if (!playerHaveCurrentSticker) {
        // A sticker not applied yet: cancelled, nothing charged or saved.
        Reset();
        return;
    }
    engine::Ref<TuningMenuDecalPaint> self(this);
    DialogSystem::ShowDialog(
        true, Localized("removeSticker"), Localized("areYouSureRemoveSticker"), Localized("yes"),
        Localized("no"),
        [self] {
            if (!self) return;
            TuningMenuDecalPaint& menu = *self.get();
            // The list is fetched when the player answers, not when the question was asked.
            const std::shared_ptr<StickerList> list = menu.Stickers();
            // Clearing the flag makes the repeated call of OnClickRemoveStickerButton below take
            // its first branch, which only resets the menu and asks nothing.
            menu.playerHaveCurrentSticker = false;
            if (Extensions::HaveIndex(*list, menu.currentEditingStickerIndex)) {
                auto kept = std::make_shared<StickerList>(*list);
                // With stickers A, B, C and index 1, A and C are kept. The erase works on a copy
                // and needs the index check above.
                kept->erase(kept->begin() + menu.currentEditingStickerIndex);
                menu.Record()->SetStickers(kept);
            }
            SaveSystem::anyUpdateForServer = true;
            CarCustomizationApplier* applier = menu.Applier();
            if (!applier) {
                menu.OnClickRemoveStickerButton();
                return;
            }
            applier->ApplyDecals(menu.Stickers(), nullptr, [self] {
                if (self) self->OnClickRemoveStickerButton();
            });
        },
        [] {});
}

void TuningMenuDecalPaint::OnClickCleanAllStickersButton() {
    engine::Ref<TuningMenuDecalPaint> self(this);
    DialogSystem::ShowDialog(
        true, Localized("cleanStickers"), Localized("areYouSureRemoveAllStickers"), Localized("yes"),
        Localized("no"),
        [self] {
            if (!self) return;
            // Nothing is refunded.
            self->Record()->SetStickers(std::make_shared<StickerList>());
            SaveSystem::anyUpdateForServer = true;
            if (CarCustomizationApplier* applier = self->Applier())
                applier->ApplyDecals(self->Stickers(), nullptr, nullptr);
            // The panel is updated at once, without waiting for the applier.
            self->RefreshCurrentStickersPanel();
        },
        [] {});
}

// ---- Camera views

void TuningMenuDecalPaint::OnClickChangeCameraMode(const std::string& mode) {
    // A click during a running camera move is ignored, so two moves never pull at the camera
    // together.
    if (changeCameraModeTween.IsActive()) return;
    // Every mode other than "rear", "left" and "right" leads to the front view.
    const engine::Ref<engine::Transform>& goal = mode == "rear"    ? cameraModesRearOrbitTransform
                                                 : mode == "left"  ? cameraModesLeftOrbitTransform
                                                 : mode == "right" ? cameraModesRightOrbitTransform
                                                                   : cameraModesFrontOrbitTransform;
    GarageOrbitCamera* orbit = GarageOrbitCamera::Instance();
    // Leaves before anything is switched off, so a missing camera or goal cannot lock the
    // controls.
    if (!orbit || !goal) return;
    // The orbit control would fight the tween over the camera's pose, and interface input could
    // interrupt it; both are off until OnComplete.
    orbit->EnableOrbiting = false;
    orbit->SetEnabled(false);
    orbit->velocityX = 0;
    if (EventSystemSingleton* events = EventSystemSingleton::Instance()) events->SetActive(false);
    const Vector3 fromPosition = orbit->transform().position();
    const Quaternion fromRotation = orbit->transform().rotation();
    const Vector3 toPosition = goal->position();
    const Quaternion toRotation = goal->rotation();
    // Shared by the tween's getter and setter, which live on after this method returns.
    auto t = std::make_shared<float>(0.0f);
    engine::Ref<GarageOrbitCamera> camera(orbit);
    changeCameraModeTween =
        engine::tween::To(
            [t] { return *t; },
            [t, camera, fromPosition, fromRotation, toPosition, toRotation](float value) {
                *t = value;
                if (!camera) return;
                // The position uses the value held within 0 to 1. Going from x = 0 to x = 4, a
                // value of 0.25 puts the camera at x = 1.
                const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
                camera->transform().SetPosition(fromPosition + (toPosition - fromPosition) * clamped);
                camera->transform().SetRotation(Quaternion::Slerp(fromRotation, toRotation, value));
                camera->velocityX = 0;
            },
            1.0f, kCameraModeSeconds)
            .SetEase(engine::tween::Ease::InOutSine)
            .SetTarget(*this)
            .OnComplete([camera] {
                // Input comes back before the camera is tested, so it returns even when the camera
                // is gone.
                if (EventSystemSingleton* events = EventSystemSingleton::Instance()) events->SetActive(true);
                if (!camera) return;
                camera->EnableOrbiting = true;
                // The orbit takes up its new values before it is enabled again.
                camera->ResetValues();
                camera->SetEnabled(true);
            });
}
