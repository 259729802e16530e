#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Car/CarPaintDecalItem.h"
#include "Car/FontItem.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "UI/MainMenu/CurrentStickersScrollItem.h"
#include "UI/MainMenu/CustomTransformGizmoForStickers.h"
#include "UI/MainMenu/StickerUIScrollItem.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/CustomDropdown.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/kits/DecalPainter.h"
#include "engine/kits/DecalText.h"
#include "engine/kits/Paintable.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// The sticker editor of the tuning garage. The player chooses a sticker of the catalogue (or the
// text sticker), touches the car body to put it there, moves, turns and scales it with the gizmo,
// colours it and applies it, which charges the row's price at once and bakes it into the body; a
// sticker already on the car is taken up from the list of the car's stickers, edited and applied
// again for free, or removed. A car holds at most MaxStickerCount stickers. While the menu is open
// the body is taken out of the car so rays can find it and the sticker being edited is a live decal;
// the car's other stickers are baked into its texture.
class TuningMenuDecalPaint : public TuningMenuBase {
public:
    using CarSticker = SaveSystemDataArchitecture::CarSticker;

    static constexpr int MaxStickerCount = 30;
    // The tool bar's height while the catalogue is hidden.
    static constexpr float kToolBarHeightWithoutCatalogue = 75;
    // A new text sticker's text.
    static constexpr const char* kDefaultText = "CORVANE";
    // Text stickers hold at most this many characters (as a car's customization text allows).
    static constexpr size_t kMaxTextCharacters = 100;
    static constexpr float kCameraModeSeconds = 0.5f;

    // Authored.
    engine::Ref<ColorPicker> colorPicker;
    engine::Ref<engine::GameObject> actionButtons;
    engine::Ref<engine::ui::Button> applyStickerButton, removeStickerButton;
    engine::Ref<engine::ui::ScrollRect> stickersScrollRect;
    // The catalogue's first row; the others are copies made from stickerRowTemplate beside it.
    engine::Ref<StickerUIScrollItem> stickersUIScrollItem;
    std::string stickerRowTemplate;
    engine::Ref<engine::GameObject> touchCarToApplyStickerHintingImage;
    engine::Ref<engine::GameObject> textPanel;
    engine::Ref<CustomDropdown> textPanelFontsDropdown;
    engine::Ref<engine::ui::Toggle> textPanelBoldToggle, textPanelItalicToggle;
    engine::Ref<engine::ui::Slider> textPanelCharacterSpacingSlider;
    engine::Ref<engine::ui::Text> textPanelCharacterSpacingSliderValueText;
    engine::Ref<engine::ui::InputField> textPanelInputField;
    // What the text sticker's renderer draws into: the live text sticker's shape.
    std::shared_ptr<engine::RenderTexture> textRenderTexture;
    engine::Ref<engine::kits::DecalText> decalText;
    engine::Ref<engine::GameObject> currentStickersPanel;
    engine::Ref<engine::ui::Button> currentStickersPanelCleanAllButton;
    engine::Ref<engine::ui::Text> currentStickersCountText;
    engine::Ref<engine::ui::ScrollRect> currentStickersScrollRect;
    // The list's first row; the others are copies made from currentStickerRowTemplate below it.
    engine::Ref<CurrentStickersScrollItem> currentStickersScrollItem;
    std::string currentStickerRowTemplate;
    engine::Ref<engine::Transform> cameraModesFrontOrbitTransform, cameraModesRearOrbitTransform,
        cameraModesLeftOrbitTransform, cameraModesRightOrbitTransform;
    engine::Ref<engine::ui::RectTransform> topLeftEditToolsRectTransform;
    engine::Ref<CustomTransformGizmoForStickers> customTransformGizmo;
    // The template of the live decal.
    std::string paintDecalPrefab;

    std::vector<engine::Ref<StickerUIScrollItem>> spawnedStickersUIScrollItems;
    std::vector<engine::Ref<CurrentStickersScrollItem>> spawnedStickersScrollItems;

    engine::Ref<StickerUIScrollItem> currentHoveredStickerUIScrollItem;
    engine::Ref<engine::kits::DecalPainter> currentEditingPaintDecal;
    engine::Ref<engine::kits::Paintable> currentEditingPaintable;
    std::string currentEditingStickerId;
    // The saved sticker being edited (its place in the car's list); -1 while none is.
    int currentEditingStickerIndex = -1;
    // The chosen catalogue row (its place in the catalogue); -1 while none is.
    int currentChosenStickerRowIndex = -1;
    bool checkingCarBodyForAddSticker = false;
    bool playerHaveCurrentSticker = false;
    engine::tween::Tween changeCameraModeTween;

    engine::Ref<engine::Transform> bodyTransformParent;
    int bodyTransformSiblingIndex = -1;
    float yPositionOfTopLeftEditToolsRectTransform = 0;
    bool subscribed = false;
    bool inited = false;

    void OnMenuShow() override;
    void OnMenuClose() override;

    void OnAnyStickerSelectedFromStickersScroll(const std::string& stickerId);
    void OnClickAnyCurrentStickersScrollItem(int stickerIndex);
    void OnClickApplyStickerButton();
    void OnClickRemoveStickerButton();
    void OnClickCleanAllStickersButton();
    // "front", "rear", "left" or "right"; any other text is the front.
    void OnClickChangeCameraMode(const std::string& mode);

    void OnChangedColorPicker(engine::Color color);
    void OnUpdateTextPanelFontDropdown(int index, CustomDropdownItem* item);
    void OnUpdateTextPanelCharacterSpacingSlider(float value);
    // Keeps the text within kMaxTextCharacters and without control characters.
    void OnUpdateTextPanelInputField(const std::string& text);
    void OnUpdateTextPanelBoldOrItalic();
    void OnUpdateCustomTransformGizmoPosition(engine::Vector3 position);
    void OnUpdateCustomTransformGizmoRotation(engine::Quaternion rotation);
    void OnUpdateCustomTransformGizmoScale(engine::Vector3 scale);
    void SetActiveActionButtons(bool active);

    // The catalogue row; throws "FindStickerDataById: <id>" when the catalogue has none.
    static const CarPaintDecalItem& FindStickerDataById(const std::string& id);
    // Throws "FindStickerUIScrollItemById: <id>" when no row has the id.
    StickerUIScrollItem& FindStickerUIScrollItemById(const std::string& id);

    // A text as a text sticker may hold it: control characters taken out, cut to kMaxTextCharacters.
    static std::string CleanStickerText(const std::string& text);

    void Awake() override;
    void Update() override;

private:
    struct TextSettings {
        std::string text;
        std::string fontId;
        bool italic = false;
        bool bold = false;
        float spacing = 0;
    };

    void Init();
    void Subscribe();
    void Reset();
    void RefreshCurrentStickersPanel();
    void SetActiveCatalogue(bool active);
    void DetachBody();
    void AttachBody();
    void ShowTextPanelWithDefaults();
    void RenderText();
    void SetDecalPicture(const CarPaintDecalItem& item);
    void EnterEditModeForNewSticker(const CarPaintDecalItem& item, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Vector3 scale);
    void ShowLiveDecal(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
                       engine::Color color, bool isText, const TextSettings& text,
                       const CarPaintDecalItem& item, bool existing);
    void WriteLiveDecal(CarSticker& record, const CarPaintDecalItem& item);
    // Marks the record for the server and bakes the car's whole list; then back to browsing.
    void FinishApply();
    void DestroyLiveDecal();
    using StickerList = std::vector<std::shared_ptr<CarSticker>>;
    // The car's saved stickers; an empty list is given to a record that has none. Throws without a
    // record.
    std::shared_ptr<StickerList> Stickers();
    // The selected font row of the text panel; none without fonts.
    const FontItem* SelectedFont() const;
};
