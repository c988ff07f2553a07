// The HUD's layout in the 720 x 1280 design frame: the gear at the top right in line with the
// currency pills, the level label and the passenger count below them, over the back of the
// queue; the boosters in a column at the right edge, low down, where no car of the lot ever
// stands (on a 9:16 phone the lot reaches the bottom edge and to 597 units across, so a row
// along the bottom would hide cars from the player's taps); the VIP pick panel over the queue,
// and the hard-level banner, outside the part that hides.
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/boosters/btn_tools.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_data.h"
#include "game/boosters/tool_look.h"
#include "game/boosters/ui_hard_level.h"
#include "game/core/configs.h"
#include "game/ui/interface_root.h"
#include "game/ui/language.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

using engine::ui::RectTransform;
using namespace UiStyle;

namespace {

constexpr float kGear = 96.0f;
// In line with the currency pills: below the notch, 24 units in from the edge.
constexpr glm::vec2 kGearCorner{-24.0f, -62.0f};
// The second row, just under the currency pills, at the left: the level label, then the
// passenger count. The queue's back row (and the symbols over its heads) runs under the right
// part of this band, so the row keeps high and to the left, clear of it.
constexpr float kRowTop = -146.0f;
constexpr float kRowLeft = 24.0f;
constexpr float kRowGap = 12.0f;
constexpr glm::vec2 kLevelPill{210.0f, 54.0f};
constexpr glm::vec2 kCountPill{140.0f, 54.0f};
// The booster column: 24 units in from the right edge, its lowest button well clear of the
// bottom 40 units.
constexpr float kTool = 100.0f;
constexpr float kToolGap = 128.0f;
constexpr float kToolBottom = 96.0f;
constexpr float kBadge = 44.0f;

RectTransform* DarkPill(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size) {
    RectTransform* pill = Box(name, parent, anchor, pos, size);
    Shape(pill, kOutline, size.y * 0.5f, 0.55f);
    return pill;
}

}  // namespace

class GameUILayout {
  public:
    static void Build(GameUI* hud, bool withDebug);

  private:
    static void Top(GameUI* hud, RectTransform* ingame);
    static void Tools(GameUI* hud, RectTransform* ingame);
    static void PickPanel(GameUI* hud, RectTransform* root);
    static void Banner(GameUI* hud, RectTransform* root);
    static void Debug(GameUI* hud, RectTransform* ingame);
};

GameUI* GameUI::Create(bool withDebug) {
    engine::GameObject* object = engine::GameObject::Create("GameHud");
    object->SetActive(false);  // wired before it first wakes and subscribes
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    InterfaceRoot::ScaleLikeTheInterface(canvas);
    canvas->SetSortOrder(SORT_ORDER);
    auto* hud = object->AddComponent<GameUI>();
    GameUILayout::Build(hud, withDebug);
    object->SetActive(true);
    // Nothing shows until the level starts and says what: a first launch holds the level's
    // start behind the privacy question, and level 1 is played with no HUD and no counters.
    hud->ToggleIngameUI(false);
    if (UIManager* ui = UIManager::Instance())
        ui->EnableCurrencyOverlay(false);
    return hud;
}

void GameUILayout::Build(GameUI* hud, bool withDebug) {
    RectTransform* root = RectTransform::Of(hud->GameObject());
    RectTransform* ingame = Fill("Ingame", &root->Transform());
    hud->_ingameElements = ingame->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    Top(hud, ingame);
    Tools(hud, ingame);
    if (withDebug)
        Debug(hud, ingame);
    PickPanel(hud, root);
    Banner(hud, root);
}

void GameUILayout::Top(GameUI* hud, RectTransform* ingame) {
    engine::ui::Button* gear = RoundButton("BtnSetting", &ingame->Transform(), kGear, kSecondary,
                                           kSecondaryLip, "settings");
    RectTransform::Of(gear->GameObject())
        ->Place(glm::vec2(1.0f), glm::vec2(1.0f), kGearCorner, glm::vec2(kGear));
    engine::Handle<GameUI> handle(hud);
    gear->onClick.AddListener([handle] {
        if (handle)
            handle->OnClickSetting();
    });
    hud->_btnSetting = gear;

    RectTransform* level = DarkPill("Level", &ingame->Transform(), glm::vec2(0.0f, 1.0f),
                                    glm::vec2(kRowLeft, kRowTop), kLevelPill);
    RectTransform* levelText = Fill("Text", &level->Transform());
    levelText->Stretch(glm::vec2(16.0f, 2.0f), glm::vec2(-16.0f, -2.0f));
    engine::ui::Text* label = Label(levelText, TextId::LEVEL, kCounterSize);
    label->SetBestFit(true, 26, kCounterSize);
    label->SetWrap(false);
    hud->_textLevel = levelText->GameObject()->GetComponent<Language>();

    RectTransform* count =
        DarkPill("PassengerCount", &ingame->Transform(), glm::vec2(0.0f, 1.0f),
                 glm::vec2(kRowLeft + kLevelPill.x + kRowGap, kRowTop), kCountPill);
    RectTransform* person = Box("Icon", &count->Transform(), glm::vec2(0.0f, 0.5f),
                                glm::vec2(10.0f, 0.0f), glm::vec2(44.0f));
    person->SetPivot(glm::vec2(0.0f, 0.5f));
    Icon(person, "person");
    RectTransform* countText = Fill("Count", &count->Transform());
    countText->Stretch(glm::vec2(56.0f, 2.0f), glm::vec2(-14.0f, -2.0f));
    hud->_textPassengerCount = Label(countText, "0", kCounterSize);
    hud->_textPassengerCount->SetWrap(false);
    hud->_textPassengerCount->SetBestFit(true, 26, kCounterSize);
}

void GameUILayout::Tools(GameUI* hud, RectTransform* ingame) {
    RectTransform* row =
        Box("BtnTools", &ingame->Transform(), glm::vec2(1.0f, 0.0f), glm::vec2(-24.0f, kToolBottom),
            glm::vec2(kTool, kToolGap * 2.0f + kTool));
    row->SetPivot(glm::vec2(1.0f, 0.0f));
    hud->_btnTools = row->GameObject();
    // The VIP button waits for the pick with the HUD hidden until the pick or the cancel ends
    // it; the other two bring the HUD back once their effect has played.
    constexpr float kEffect[3] = {BtnTools::kDefaultEffectDuration,
                                  BtnTools::kDefaultEffectDuration, 0.0f};
    for (int i = 0; i < 3; ++i) {
        // Shuffle on top, the VIP slot at the bottom.
        RectTransform* slot =
            Box("Tool" + std::to_string(i), &row->Transform(), glm::vec2(0.5f),
                glm::vec2(0.0f, kToolGap * static_cast<float>(1 - i)), glm::vec2(kTool));
        engine::ui::Button* button = ToolLook::Button("BtnTool", &slot->Transform(), i, kTool);
        auto* tool = slot->GameObject()->AddComponent<BtnTools>();
        tool->SetData(ToolData::Booster(i));
        tool->SetEffectDuration(kEffect[i]);
        engine::Handle<BtnTools> handle(tool);
        button->onClick.AddListener([handle] {
            if (handle)
                handle->OnClick();
        });

        // The badge at the top right: the stock, or a green "+" when there is none.
        RectTransform* count = Box("Count", &slot->Transform(), glm::vec2(1.0f),
                                   glm::vec2(-4.0f, -4.0f), glm::vec2(kBadge));
        Shape(count, kClose, kBadge * 0.5f)
            ->SetShadow(Hex(0x000000, 0.25f), glm::vec2(0.0f, -3.0f), 4.0f);
        RectTransform* countText = Fill("Text", &count->Transform());
        countText->Stretch(glm::vec2(4.0f), glm::vec2(-4.0f));
        engine::ui::Text* text = Label(countText, "0", 28);
        text->SetWrap(false);
        text->SetBestFit(true, 16, 28);
        tool->SetTextUseCount(text, count->GameObject());
        RectTransform* plus = Box("Plus", &slot->Transform(), glm::vec2(1.0f),
                                  glm::vec2(-4.0f, -4.0f), glm::vec2(kBadge));
        Shape(plus, kPrimary, kBadge * 0.5f)
            ->SetShadow(Hex(0x000000, 0.25f), glm::vec2(0.0f, -3.0f), 4.0f);
        RectTransform* glyph =
            Box("Icon", &plus->Transform(), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(36.0f));
        if (!Icon(glyph, "add"))
            Label(glyph, "+", 36);
        tool->SetIconPlus(plus->GameObject());
        hud->_tools[i] = tool;
        hud->_toolButtons[i] = button;
        hud->_posIcons.push_back(&slot->Transform());
    }
}

void GameUILayout::PickPanel(GameUI* hud, RectTransform* root) {
    // Over the queue, where it hides no car the player may pick: the hint, and the cancel at
    // its right end.
    constexpr glm::vec2 kSize{672.0f, 128.0f};
    constexpr glm::vec2 kCancel{220.0f, 96.0f};
    RectTransform* anchor = Box("ToolUI", &root->Transform(), glm::vec2(0.5f, 1.0f),
                                glm::vec2(0.0f, kRowTop + 4.0f), kSize);
    anchor->SetPivot(glm::vec2(0.5f, 1.0f));
    RectTransform* panel = Panel(&anchor->Transform(), glm::vec2(0.0f), kSize);
    RectTransform* hint =
        Box("Hint", &panel->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(24.0f, 0.0f),
            glm::vec2(kSize.x - kCancel.x - 64.0f, 100.0f));
    hint->SetPivot(glm::vec2(0.0f, 0.5f));
    engine::ui::Text* text = Label(hint, TextId::VIP_PICK_HINT, kBodySize, false);
    text->SetBestFit(true, 22, kBodySize);
    engine::ui::Button* cancel =
        PushButton("BtnCancel", &panel->Transform(),
                   glm::vec2(kSize.x * 0.5f - kCancel.x * 0.5f - 16.0f, 2.0f), kCancel, kClose,
                   kCloseLip, TextId::CANCEL);
    engine::Handle<GameUI> handle(hud);
    cancel->onClick.AddListener([handle] {
        if (handle)
            handle->OnClickCancelTool(static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT));
    });
    hud->_btnCancelTool = cancel;
    hud->_toolUI = anchor->GameObject();
    for (int i = 0; i < 3; ++i)
        if (hud->_tools[i])
            hud->_tools[i]->SetToolUI(anchor->GameObject());
    anchor->GameObject()->SetActive(false);
}

void GameUILayout::Banner(GameUI* hud, RectTransform* root) {
    constexpr glm::vec2 kSize{420.0f, 380.0f};
    RectTransform* banner = Box("HardLevel", &root->Transform(), glm::vec2(0.5f, 1.0f),
                                glm::vec2(0.0f, -290.0f), kSize);
    banner->SetPivot(glm::vec2(0.5f, 1.0f));
    auto* cv = banner->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    cv->SetBlocksRaycasts(false);  // an announcement: taps go on to the board
    RectTransform* rig = Box("Skeleton", &banner->Transform(), glm::vec2(0.5f, 1.0f),
                             glm::vec2(0.0f), glm::vec2(kSize.x, 300.0f));
    rig->SetPivot(glm::vec2(0.5f, 1.0f));
    auto* skeleton = rig->GameObject()->AddComponent<engine::ui::RigGraphic>();
    skeleton->SetRig(UIHardLevel::RIG);
    RectTransform* title = Box("Title", &banner->Transform(), glm::vec2(0.5f, 0.0f),
                               glm::vec2(0.0f), glm::vec2(kSize.x, 80.0f));
    title->SetPivot(glm::vec2(0.5f, 0.0f));
    engine::ui::Text* text = Label(title, TextId::HARD_LEVEL, kTitleSize);
    text->SetBestFit(true, 36, kTitleSize);
    text->SetWrap(false);
    auto* hardLevel = banner->GameObject()->AddComponent<UIHardLevel>();
    hardLevel->SetParts(skeleton, cv);
    hud->hardLevel = hardLevel;
    banner->GameObject()->SetActive(false);
}

void GameUILayout::Debug(GameUI* hud, RectTransform* ingame) {
    // A level number and a theme, in the second row's left corner: for testers only.
    RectTransform* box = Box("TestBox", &ingame->Transform(), glm::vec2(0.0f, 1.0f),
                             glm::vec2(24.0f, kRowTop), glm::vec2(150.0f, 76.0f));
    box->SetPivot(glm::vec2(0.0f, 1.0f));
    Shape(box, 0xFFFFFF, 14.0f)->SetRaycastTarget(true);
    RectTransform* typed = Fill("Text", &box->Transform());
    typed->Stretch(glm::vec2(12.0f, 4.0f), glm::vec2(-12.0f, -4.0f));
    engine::ui::Text* text = Label(typed, "", 34, false);
    RectTransform* hintRect = Fill("Hint", &box->Transform());
    hintRect->Stretch(glm::vec2(12.0f, 4.0f), glm::vec2(-12.0f, -4.0f));
    engine::ui::Text* hint = Label(hintRect, "Lv #", 30, false);
    hint->SetColor(Hex(kBody, 0.5f));
    auto* field = box->GameObject()->AddComponent<engine::ui::InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(6);
    engine::Handle<GameUI> handle(hud);
    field->onEndEdit.AddListener([handle](const std::string&) {
        if (handle)
            handle->OnTest();
    });
    hud->_testBox = field;

    RectTransform* pick = Box("TestTheme", &ingame->Transform(), glm::vec2(0.0f, 1.0f),
                              glm::vec2(24.0f, kRowTop - 92.0f), glm::vec2(150.0f, 76.0f));
    pick->SetPivot(glm::vec2(0.0f, 1.0f));
    Shape(pick, 0xFFFFFF, 14.0f)->SetRaycastTarget(true);
    RectTransform* caption = Fill("Caption", &pick->Transform());
    caption->Stretch(glm::vec2(12.0f, 4.0f), glm::vec2(-12.0f, -4.0f));
    auto* dropdown = pick->GameObject()->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(Label(caption, "", 30, false));
    dropdown->SetOptions({"Meadow", "Snow", "Desert"});
    dropdown->onValueChanged.AddListener([handle](int) {
        if (handle)
            handle->OnTestTheme();
    });
    hud->_testTheme = dropdown;
}
