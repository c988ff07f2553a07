/*
 * Finds or builds the one interface of the current world. A scene enters through EnterScene, which
 * closes leftover views; Ensure does the lookup and falls back to Create. Create lays out the
 * layers first, hangs the counters and the coin burst on the currency layer, then adds the
 * UIManager and hands it all of these parts in one Wiring. From then on the manager is what
 * callers hold and work with.
 */
#include "game/ui/interface_root.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/ui_scaler.h"
#include "game/ui/animate_text.h"
#include "game/ui/coin_burst.h"
#include "game/ui/toast.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {

constexpr glm::vec2 kPillSize{240.0f, 76.0f};
constexpr float kIconSize = 72.0f;
// Below a phone's notch, 24 units in from the edge.
constexpr float kTop = -72.0f;
constexpr float kLeft = 24.0f;

struct Counter {
    engine::ui::RectTransform* icon;
    AnimateText* text;
    engine::ui::Button* button;
};

// Builds one counter: a rounded pill with an icon at the left, the number in the middle and a plus
// at the right. The whole pill is the button, so the plus is only a picture. The icon and the
// number are returned because the manager is wired to them.
Counter MakeCounter(const std::string& name, engine::Transform* parent, float x, bool coin) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* pill = engine::ui::RectTransform::Of(object);
    // Anchored to the top left corner, so x counts rightwards and the negative kTop moves the pill
    // down.
    pill->Place(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f), glm::vec2(x, kTop), kPillSize);
    engine::ui::Image* back = UiStyle::Shape(pill, UiStyle::kOutline, kPillSize.y * 0.5f, 0.55f);
    // The button added to this object at the end needs a shape that catches the pointer.
    back->SetRaycastTarget(true);

    engine::ui::RectTransform* icon =
        UiStyle::Box(coin ? "Coin" : "Ticket", &pill->Transform(), glm::vec2(0.0f, 0.5f),
                     glm::vec2(kIconSize * 0.35f, 0.0f),
                     glm::vec2(kIconSize, coin ? kIconSize : kIconSize * 0.7f));
    if (coin)
        UiStyle::CoinIcon(icon);
    else
        UiStyle::TicketIcon(icon);

    engine::ui::RectTransform* textRect = UiStyle::Fill("Count", &pill->Transform());
    // Keeps the number clear of the icon and the plus: 57.6 units off the left and 60.8 off the
    // right leave 121.6 of the pill's 240.
    textRect->Stretch(glm::vec2(kIconSize * 0.8f, 0.0f), glm::vec2(-kPillSize.y * 0.8f, 0.0f));
    engine::ui::Text* text = UiStyle::Label(textRect, "0", UiStyle::kCounterSize);
    text->SetWrap(false);
    // AnimateText looks for its Text on its own object, so it goes beside the label and not on the
    // pill.
    auto* counter = textRect->GameObject()->AddComponent<AnimateText>();

    // A small green plus: the counter leads to the shop.
    engine::ui::RectTransform* plus =
        UiStyle::Box("Plus", &pill->Transform(), glm::vec2(1.0f, 0.5f),
                     glm::vec2(-kPillSize.y * 0.38f, 0.0f), glm::vec2(kPillSize.y * 0.6f));
    // A radius of half the side (22.8 of 45.6) turns the square into a disc.
    UiStyle::Shape(plus, UiStyle::kPrimary, kPillSize.y * 0.3f);
    engine::ui::RectTransform* glyph = UiStyle::Box("Icon", &plus->Transform(), glm::vec2(0.5f),
                                                    glm::vec2(0.0f), glm::vec2(kPillSize.y * 0.5f));
    // Two white bars when the icon font is missing.
    if (!UiStyle::Icon(glyph, "add"))
        for (float angle : {0.0f, 90.0f}) {
            engine::ui::RectTransform* bar =
                UiStyle::Box("Bar", &plus->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                             glm::vec2(26.0f, 7.0f));
            // The same 26 by 7 bar is laid once flat and once upright, which together make the
            // plus.
            bar->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
            UiStyle::Shape(bar, 0xFFFFFF, 3.5f);
        }
    auto* button = object->AddComponent<engine::ui::Button>();
    return {icon, counter, button};
}

}  // namespace

UIManager* InterfaceRoot::Ensure() {
    // Searched in the current world rather than taken from the manager's cache, so a scene
    // never borrows the interface of another world that is still alive (tests run boards side
    // by side).
    if (UIManager* ui = engine::World::Current().FindObjectOfType<UIManager>())
        return ui;
    // No manager was found in this world, but the cache may still hold another world's, so it is
    // reset before a new one is made.
    UIManager::Reset();
    return Create();
}

UIManager* InterfaceRoot::EnterScene() {
    UIManager* ui = Ensure();
    // The interface outlives scene changes, so a popup left open by the last scene would otherwise
    // show over the new one.
    ui->HideAllViews();
    return ui;
}

void InterfaceRoot::ScaleLikeTheInterface(engine::ui::Canvas* canvas) {
    // Tall phones keep the design width across the screen; squarer tablets keep its height.
    // At once, for the scene's layout built next, and again whenever the screen turns.
    UIScaler::Apply(canvas);
    // Added only when absent, so calling this again for the same canvas does not stack a second
    // scaler.
    if (canvas && !canvas->GameObject()->GetComponent<UIScaler>())
        canvas->GameObject()->AddComponent<UIScaler>();
}

UIManager* InterfaceRoot::Create() {
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.CreateObject("Interface");
    world.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<UIScaler>();
    canvas->SetSortOrder(SORT_ORDER);

    engine::ui::RectTransform* popups = UiStyle::Fill("Popups", &root->Transform());
    engine::ui::RectTransform* hardLevel = UiStyle::Fill("HardLevel", &root->Transform());
    // Both counters and the burst hang under this one layer, and its object goes to the manager as
    // currencyOverlay, apart from the popups.
    engine::ui::RectTransform* currency = UiStyle::Fill("Currency", &root->Transform());
    engine::ui::RectTransform* overlay = UiStyle::Fill("Overlay", &root->Transform());

    Counter coins = MakeCounter("CoinCounter", &currency->Transform(), kLeft, true);
    // Starts at 284: the left margin of 24, the coin pill's 240 and a gap of 20.
    Counter tickets =
        MakeCounter("TicketCounter", &currency->Transform(), kLeft + kPillSize.x + 20.0f, false);
    // A child of the coin icon, centred on it, so the sparks start from the coin wherever the
    // counter sits.
    engine::ui::RectTransform* burstRect = UiStyle::Box(
        "CoinBurst", &coins.icon->Transform(), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(10.0f));
    auto* burst = burstRect->GameObject()->AddComponent<CoinBurst>();

    auto* ui = root->AddComponent<UIManager>();
    // The listeners hold a handle, so a press after the manager is gone does nothing.
    engine::Handle<UIManager> handle(ui);
    for (engine::ui::Button* button : {coins.button, tickets.button})
        button->onClick.AddListener([handle] {
            if (handle)
                handle->OnClickCurrency();
        });

    UIManager::Wiring wiring;
    wiring.popupParent = &popups->Transform();
    wiring.overlay = &overlay->Transform();
    wiring.hardLevel = &hardLevel->Transform();
    wiring.coin = coins.icon;
    // The manager's gems fields are given the ticket counter: here tickets are what it calls gems.
    wiring.gems = tickets.icon;
    wiring.textCoin = coins.text;
    wiring.textGems = tickets.text;
    wiring.coinParticle = burst;
    wiring.currencyOverlay = currency->GameObject();
    // Passed as a function, so no toast is built here; the manager chooses when to make one and
    // under which parent.
    wiring.toast = [](engine::Transform* parent) { return Toast::Create(parent); };
    ui->Wire(wiring);
    // Comes after Wire, once the manager has been given the ticket counter.
    ui->UpdateTickets(false, false);
    return ui;
}
