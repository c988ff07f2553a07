// Per-frame cost of the interface on a busy screen: a shop-like scrolling list of 60 rows
// (rounded panel, icon, two texts and a button each) under a HUD and a dimmed popup. Measures
// the draw list (layout included, text bitmaps from the cache), one pointer-over-interface
// query as the board asks it, and a whole world frame with the event system's pass.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list_builder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

// Each label is a child stretched over its parent. It opts out of raycasts, which leaves pointer
// hits to the images behind the text.
Text* AddText(GameObject* parent, const std::string& s, int size) {
    GameObject* o = GameObject::Create("Text", &parent->Transform());
    RectTransform::Of(o)->Stretch();
    auto* t = o->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetOutline({0.1f, 0.1f, 0.2f, 1}, 3);
    t->SetRaycastTarget(false);
    return t;
}

// Builds the whole scene in its constructor, bottom layer first: the list, then the HUD, then the
// dimming mask with its panel. Creation order sets sibling order, so moving a block changes what
// covers what.
struct BusyScreen {
    std::unique_ptr<World> world = std::make_unique<World>();

    BusyScreen() {
        Log::SetMinLevel(LogLevel::Error);
        world->SetScreenSize(1080, 1920);
        GameObject* root = world->CreateObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform* rootRt = RectTransform::Of(root);

        GameObject* view = GameObject::Create("View", &rootRt->Transform());
        RectTransform::Of(view)->Stretch({40, 200}, {-40, -300});
        view->AddComponent<Image>()->SetColor({0.9f, 0.95f, 1, 1});
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* content = GameObject::Create("Content", &view->Transform());
        RectTransform* crt = RectTransform::Of(content);
        // Anchored along the top edge with the pivot at the top centre, so the content keeps its
        // top in place and grows downward as the fitter sets its height. Sixty rows of 180, 59
        // gaps of 16 and 16 of padding at both ends come to 11776 units, far taller than the view.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        auto* group = content->AddComponent<LayoutGroup>();
        group->spacing = 16;
        group->padding = {16, 16, 16, 16};
        group->childForceExpandWidth = true;
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->SetContent(crt);
        for (int i = 0; i < 60; ++i) {
            GameObject* row = GameObject::Create("Row", &content->Transform());
            RectTransform::Of(row);
            // The row gets no size of its own: the group reads this height and stretches the
            // width.
            row->AddComponent<LayoutElement>()->preferredHeight = 180;
            auto* bg = row->AddComponent<Image>();
            bg->SetCornerRadius(24);
            bg->SetShadow({0, 0, 0, 0.25f});
            GameObject* icon = GameObject::Create("Icon", &row->Transform());
            // Centred on a 180-high row, a 132 icon leaves 24 above and below, matching its 24
            // inset from the left.
            RectTransform::Of(icon)->Place({0, 0.5f}, {0, 0.5f}, {24, 0}, {132, 132});
            icon->AddComponent<Image>()->SetSprite("coin");
            // The number makes every row's label a different string, and the prices run from 100
            // to 6000, so the text cache has to serve many bitmaps instead of one.
            AddText(row, "Gói " + std::to_string(i + 1) + " xu", 44);
            GameObject* buy = GameObject::Create("Buy", &row->Transform());
            RectTransform::Of(buy)->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {240, 110});
            buy->AddComponent<Image>()->SetCornerRadius(30);
            buy->AddComponent<Button>();
            AddText(buy, std::to_string((i + 1) * 100), 40);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* hud = GameObject::Create("Hud", &rootRt->Transform());
            // Ten badges at a step of 100 end at 20 + 900 + 90 = 1010, inside the 1080 width. They
            // sit in the 300 units the list leaves free at the top, and a radius of half their
            // size makes them round.
            RectTransform::Of(hud)->Place({0, 1}, {0, 1}, {20 + 100.0f * i, -20}, {90, 90});
            hud->AddComponent<Image>()->SetCornerRadius(45);
        }
        // The mask is translucent, so the list and HUD beneath it still have to be drawn.
        GameObject* mask = GameObject::Create("Mask", &rootRt->Transform());
        RectTransform::Of(mask)->Stretch();
        mask->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
        GameObject* panel = GameObject::Create("Panel", &mask->Transform());
        RectTransform::Of(panel)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 700});
        panel->AddComponent<Image>()->SetCornerRadius(40);
        AddText(panel, "Hoàn thành", 80);
        // Two frames run here so that first-frame work stays out of the timings.
        world->RunFrames(2);
    }
};

// One screen serves all the cases in this file. It is built on the first call, before that case's
// timed loop, and is not rebuilt when the benchmark library calls a case again with a larger
// iteration count.
BusyScreen& Screen() {
    static BusyScreen screen;
    return screen;
}

// The world is not stepped here, so every build sees the same scene. The list and builder live
// outside the loop and are reused, as they would be from frame to frame.
void BM_UiDrawList(benchmark::State& state) {
    BusyScreen& s = Screen();
    UiDrawList list;
    UiDrawListBuilder builder;
    for (auto _ : state) {
        builder.Build(*s.world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

// The point lies inside the popup panel, which spans 90 to 990 across and 610 to 1310 down around
// the centre of the 1080x1920 screen.
void BM_PointerOverUi(benchmark::State& state) {
    BusyScreen& s = Screen();
    EventSystem& events = EventSystem::Of(*s.world);
    for (auto _ : state)
        benchmark::DoNotOptimize(events.IsPointerOverUI({540, 1000}));
}
BENCHMARK(BM_PointerOverUi)->Unit(benchmark::kMicrosecond);

// Steps the shared screen by a fixed 1/60 s however long a step really takes. No input is fed
// inside the loop.
void BM_UiWorldFrame(benchmark::State& state) {
    BusyScreen& s = Screen();
    Input::Reset();
    for (auto _ : state)
        s.world->Step(1.0 / 60.0);
}
BENCHMARK(BM_UiWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
