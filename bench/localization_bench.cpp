// What a change of language costs with many labels open: the language picker, a settings-like
// panel, a HUD and a shop-like list of rows (a title and a "count + text" label each), all
// localized. One iteration is what the player's tap costs up to the next frame on screen: the
// change itself (every enabled label rewrites its text), the frame's layout pass and the draw
// list with every text laid out and rasterized anew (the bitmap cache is emptied first, outside
// the timing, since a new language's strings are never in it).
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rasterizer.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "game/core/event_manager.h"
#include "game/ui/language.h"
#include "game/ui/language_number.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"
#include "game/ui/view_language.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

template <class L = Language>
L* AddLabel(GameObject* parent, int textId, int size, glm::vec2 offsetMin = {},
            glm::vec2 offsetMax = {}) {
    GameObject* o = GameObject::Create("Label", &parent->Transform());
    RectTransform::Of(o)->Stretch(offsetMin, offsetMax);
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetOutline({0.17f, 0.17f, 0.23f, 1}, 3);
    t->SetBestFit(true, size * 3 / 4, size);
    t->SetWrap(false);
    t->SetRaycastTarget(false);
    auto* label = o->AddComponent<L>();
    label->SetTextId(textId);
    return label;
}

struct LocalizedScreen {
    std::unique_ptr<World> world = std::make_unique<World>();
    int labels = 0;

    explicit LocalizedScreen(int rows) {
        Log::SetMinLevel(LogLevel::Error);
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        world->SetScreenSize(720, 1280);
        Localization::Ensure();
        GameObject* root = world->CreateObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform* rootRt = RectTransform::Of(root);

        // HUD: level label with its number, passengers waiting.
        GameObject* hud = GameObject::Create("Hud", &rootRt->Transform());
        RectTransform::Of(hud)->Place({0.5f, 1}, {0.5f, 1}, {0, -70}, {680, 90});
        AddLabel(hud, TextId::LEVEL, 44, {0, 0}, {-340, 0})->SetAddOnValue(" 12");
        AddLabel<LanguageNumber>(hud, TextId::IN_LINE, 36, {340, 0}, {0, 0})->SetTxtCount("24");
        labels += 2;

        // A shop-like list: a title and a count label per row, laid out by a group.
        GameObject* content = GameObject::Create("Content", &rootRt->Transform());
        RectTransform* crt = RectTransform::Of(content);
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        auto* group = content->AddComponent<LayoutGroup>();
        group->spacing = 12;
        group->childForceExpandWidth = true;
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = GameObject::Create("Row", &content->Transform());
            RectTransform::Of(row);
            row->AddComponent<LayoutElement>()->preferredHeight = 110;
            row->AddComponent<Image>()->SetCornerRadius(24);
            AddLabel(row, TextId::SHUFFLE_TITLE + (i % 8), 40, {24, 0}, {-300, 0});
            AddLabel<LanguageNumber>(row, TextId::TICKETS, 36, {420, 0}, {-24, 0})
                ->SetTxtCount(std::to_string(i + 1));
            labels += 2;
        }

        // A settings-like panel with its toggles' captions, and the language picker over it.
        GameObject* panel = GameObject::Create("Settings", &rootRt->Transform());
        RectTransform::Of(panel)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 900});
        panel->AddComponent<Image>()->SetCornerRadius(36);
        for (int id :
             {TextId::SETTINGS, TextId::MUSIC, TextId::SOUND, TextId::VIBRATION, TextId::LANGUAGE,
              TextId::HOME, TextId::REPLAY, TextId::ON, TextId::OFF, TextId::CLOSE}) {
            AddLabel(panel, id, 44);
            ++labels;
        }
        ViewLanguage::Build(RectTransform::Of(panel), nullptr);
        labels += 6;
        world->RunFrames(2);
    }
    ~LocalizedScreen() {
        world.reset();
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
};

// The whole frame after the tap: change, layout, draw list with fresh text bitmaps.
void BM_LanguageChangeFrame(benchmark::State& state) {
    LocalizedScreen screen(static_cast<int>(state.range(0)));
    UiDrawList list;
    UiDrawListBuilder builder;
    int lang = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextRasterizer::Shared().ClearCache();
        lang = (lang + 1) % Localization::LANGUAGE_COUNT;
        state.ResumeTiming();
        Localization::Get()->ChangeLanguage(lang);
        screen.world->Step(1.0 / 60.0);
        builder.Build(*screen.world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["labels"] = screen.labels;
}
BENCHMARK(BM_LanguageChangeFrame)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

// The change alone: every enabled label rewrites its text and font.
void BM_LanguageChangeLabelsOnly(benchmark::State& state) {
    LocalizedScreen screen(static_cast<int>(state.range(0)));
    int lang = 0;
    for (auto _ : state) {
        lang = (lang + 1) % Localization::LANGUAGE_COUNT;
        Localization::Get()->ChangeLanguage(lang);
    }
    state.counters["labels"] = screen.labels;
}
BENCHMARK(BM_LanguageChangeLabelsOnly)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
