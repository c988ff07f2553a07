// Renders the interface for a look and a check, headless (SDL_VIDEODRIVER=offscreen):
//
//   ui_gallery --out gallery/   every view registered under "Popups/..." opened the way the
//                               game opens it, and each page of the home screen, in each of
//                               the five languages, to <View>_<language>.png; every text of every
//                               view is asked whether it fits its box, and each one that overflows
//                               it, is shrunk below its best-fit minimum or is cut off by the
//                               screen or a mask is reported in one line naming view, element,
//                               language and text (the level's HUD too, as GameHud_<form>, and
//                               the loading screen, mid-fill)
//   ui_gallery --check          the same check without writing pictures
//   ui_gallery --rigs out/      every rig's animations as contact sheets (rig_<name>.png) and
//                               every icon on a round button (icons.png)
//
// Exits 1 when any text does not fit, a view does not open or a rig file is refused.
#include "engine/anim/rig_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_target.h"
#include "engine/render/render_to_png.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/ui_overlay.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_art.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_fit_scan.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_data.h"
#include "game/boosters/ui_hard_level.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/loading.h"
#include "game/core/reward_box_data.h"
#include "game/core/user_data.h"
#include "game/meta/home_controller.h"
#include "game/scenes/game_views.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/loading_look.h"
#include "game/services/consent_view.h"
#include "game/services/services_root.h"
#include "game/services/test_ad_provider.h"
#include "game/services/test_ad_view.h"
#include "game/ui/interface_root.h"
#include "game/ui/localization.h"
#include "game/ui/popup.h"
#include "game/ui/ui_manager.h"
#include "game/ui/view_templates.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

const glm::vec4 kPanel{1.0f, 0.973f, 0.925f, 1.0f};  // #FFF8EC
const glm::vec4 kBack{0.80f, 0.88f, 0.96f, 1.0f};
const glm::vec4 kInk{0.29f, 0.247f, 0.208f, 1.0f};  // #4A3F35

Canvas* SheetCanvas(World& world, glm::vec2 size) {
    world.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    auto* canvas = world.CreateObject("Sheet")->AddComponent<Canvas>();
    canvas->SetReferenceResolution(size);
    auto* back = world.CreateObject("Back", &canvas->Transform())->AddComponent<Image>();
    back->Rect()->Stretch();
    back->SetColor(kBack);
    return canvas;
}

RectTransform* PlaceBox(World& world, RectTransform* parent, glm::vec2 topLeft, glm::vec2 size,
                        const std::string& name) {
    GameObject* o = world.CreateObject(name, &parent->Transform());
    RectTransform* rt = RectTransform::Of(o);
    rt->Place({0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size);
    return rt;
}

Text* Label(World& world, RectTransform* parent, glm::vec2 topLeft, glm::vec2 size,
            const std::string& s, int fontSize) {
    Text* t = PlaceBox(world, parent, topLeft, size, "Label")->GameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetColor(kInk);
    t->SetWrap(false);
    return t;
}

// One rig: a row per animation, five moments across it (start, quarters, end).
bool RigSheet(const RigData& rig, const std::filesystem::path& out) {
    const int columns = 5;
    const glm::vec2 cell{220, 220};
    const float header = 44;
    glm::vec2 size{columns * cell.x + 200, 60 + rig.animations.size() * (cell.y + header)};
    World world;
    Canvas* canvas = SheetCanvas(world, size);
    RectTransform* root = canvas->Rect();
    Label(world, root, {20, 8}, {size.x - 40, 44}, "rig " + rig.name, 36)->SetBold(true);
    float y = 60;
    for (const RigAnimation& anim : rig.animations) {
        Label(world, root, {20, y}, {size.x - 40, header},
              anim.name + "  (" + std::to_string(anim.duration).substr(0, 4) + " s)", 28);
        for (int c = 0; c < columns; ++c) {
            float t = anim.duration * c / (columns - 1);
            RectTransform* box =
                PlaceBox(world, root, {20 + c * cell.x, y + header}, cell - glm::vec2(12), "Cell");
            auto* panel = box->GameObject()->AddComponent<Image>();
            // Icons are white: they sit on a coloured tab.
            panel->SetColor(rig.name.rfind("nav", 0) == 0 ? glm::vec4(0.243f, 0.482f, 0.980f, 1)
                                                          : kPanel);
            panel->SetCornerRadius(18);
            GameObject* g = world.CreateObject("Rig", &box->Transform());
            RectTransform::Of(g)->Stretch({8, 8}, {-8, -8});
            auto* rg = g->AddComponent<RigGraphic>();
            rg->SetRig(RigLibrary::Shared().Get(rig.name));
            rg->SetAnimation(0, anim.name, false);
            rg->Animator().Update(t);
            rg->SetUnscaledTime(false);
            Label(world, box, {8, cell.y - 44}, {80, 24}, std::to_string(t).substr(0, 4), 20);
        }
        y += cell.y + header;
    }
    // Time stands still: the widgets show the moments set above.
    world.SetTimeScale(0.0);
    world.Step(0.0);
    return RenderToPng(world, out.string(), static_cast<int>(size.x), static_cast<int>(size.y));
}

// Every icon the interface uses, white on a coloured round button.
bool IconSheet(const std::filesystem::path& out) {
    const char* names[] = {"settings",
                           "home",
                           "replay",
                           "music",
                           "music_off",
                           "sound",
                           "sound_off",
                           "vibration",
                           "close",
                           "play",
                           "shop",
                           "gift",
                           "trophy",
                           "lock",
                           "shuffle",
                           "low_priority",
                           "sort",
                           "vip",
                           "workspace_premium",
                           "star"};
    const glm::vec4 colors[] = {{0.243f, 0.482f, 0.980f, 1},
                                {0.239f, 0.710f, 0.290f, 1},
                                {0.898f, 0.282f, 0.302f, 1},
                                {0.969f, 0.525f, 0.165f, 1},
                                {0.557f, 0.306f, 0.776f, 1}};
    const int columns = 5;
    const glm::vec2 cell{180, 190};
    int count = static_cast<int>(std::size(names));
    glm::vec2 size{columns * cell.x + 40, 40 + ((count + columns - 1) / columns) * cell.y};
    World world;
    Canvas* canvas = SheetCanvas(world, size);
    for (int i = 0; i < count; ++i) {
        glm::vec2 at{20 + (i % columns) * cell.x, 20 + (i / columns) * cell.y};
        RectTransform* box =
            PlaceBox(world, canvas->Rect(), at + glm::vec2(30, 0), {120, 120}, "Button");
        auto* button = box->GameObject()->AddComponent<Image>();
        button->SetColor(colors[i % std::size(colors)]);
        button->SetCornerRadius(60);
        button->SetShadow({0, 0, 0, 0.25f}, {0, -6}, 8);
        GameObject* g = world.CreateObject("Icon", &box->Transform());
        RectTransform::Of(g)->Stretch({22, 22}, {-22, -22});
        g->AddComponent<Image>()->SetSprite(std::string(IconFont::kSpritePrefix) + names[i]);
        Text* t =
            Label(world, canvas->Rect(), at + glm::vec2(0, 128), {cell.x - 10, 40}, names[i], 22);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    world.Step(1.0 / 60.0);
    return RenderToPng(world, out.string(), static_cast<int>(size.x), static_cast<int>(size.y));
}

// --- the views ---

struct Language {
    int id;
    const char* code;
};
constexpr Language kLanguages[] = {{0, "en"}, {1, "vi"}, {2, "ru"}, {3, "es"}, {4, "pt"}};

struct Problem {
    std::string view, element, language, text, why;
};

void CheckTexts(GameObject* view, const std::string& viewName, const char* language,
                std::vector<Problem>& problems) {
    for (TextFitProblem& p : ScanTextFit(view))
        problems.push_back({viewName, p.element, language, p.text->GetText(), p.why});
}

// How the game opens each view; a view with no line here opens through the common procedure
// on the popup layer (views of later kinds show up in the gallery by themselves).
using Opener = std::function<Popup*(UIManager&)>;
std::map<std::string, Opener> Openers() {
    return {
        {"Popups/HardLevelView",
         [](UIManager& ui) {
             ui.ShowHardLevelView();
             return ui.HardLevelView();
         }},
        {"Popups/RateView",
         [](UIManager& ui) {
             ui.ShowRateView();
             return ui.RateView();
         }},
        {"Popups/LoseView",
         [](UIManager& ui) {
             ui.ShowLoseView();
             return ui.LoseView();
         }},
        {"Popups/WinView",
         [](UIManager& ui) {
             ui.ShowWinView();
             return ui.WinView();
         }},
        {"Popups/ClaimToolView",
         [](UIManager& ui) {
             ui.ShowClaimToolView({});
             return ui.ClaimToolView();
         }},
        {"Popups/SettingView",
         [](UIManager& ui) {
             ui.ShowSetting();
             return ui.SettingView();
         }},
        {"Popups/RankView",
         [](UIManager& ui) {
             ui.ShowRankView();
             return ui.RankView();
         }},
        {"Popups/InternetView",
         [](UIManager& ui) {
             ui.ShowInternetView();
             return ui.InternetView();
         }},
        {"Popups/RewardView",
         [](UIManager& ui) {
             ui.ShowRewardView(glm::vec3(360, 640, 0), RewardBoxData{}, nullptr);
             return ui.RewardView();
         }},
        {"Popups/ShopView",
         [](UIManager& ui) {
             ui.ShowShopView();
             return ui.ShopView();
         }},
    };
}

using Forms = std::map<std::string, std::vector<std::pair<std::string, Opener>>>;

// The services' views, opened as the services open them: the privacy question on the overlay,
// the test ad by a provider that has a video ready and plays it, once while it plays and once
// watched to the end.
void AddServicesOpeners(World& world, std::map<std::string, Opener>& openers, Forms& forms) {
    QuillfenSDK::ServicesRoot::InstallInterface();
    auto* ads = world.CreateObject("GalleryAds")->AddComponent<QuillfenSDK::TestAdProvider>();
    ads->SetFill(1.0);
    ads->SetLoadSeconds(0.0);
    ads->Init("gallery");
    engine::Handle<QuillfenSDK::TestAdProvider> provider(ads);
    openers[QuillfenSDK::ConsentView::PATH] = [](UIManager& ui) {
        static engine::Handle<Popup> cache;
        return ui.OpenView(cache, QuillfenSDK::ConsentView::PATH, UIManager::Layer::Overlay,
                           UIManager::OpenAnimation::Show);
    };
    auto play = [&world, provider](bool toTheEnd) {
        return [&world, provider, toTheEnd](UIManager&) -> Popup* {
            if (!provider)
                return nullptr;
            // The last shot's video is closed and the next one loaded first.
            provider->Close();
            world.RunUntil([&] { return provider->IsRewardedVideoAvailable(); }, 5.0);
            provider->ShowRewardedVideo();
            if (toTheEnd)
                world.RunUntil([&] { return provider->Earned(); },
                               QuillfenSDK::TestAdProvider::VIDEO_SECONDS + 1.0);
            return world.FindObjectOfType<QuillfenSDK::TestAdView>();
        };
    };
    forms[QuillfenSDK::TestAdView::PATH] = {{"Playing", play(false)}, {"Earned", play(true)}};
}

// Views shown in several forms, each its own shot "<View>_<form>": the offer view once per
// authored offer, since each brings its own texts and picture.
Forms ViewForms() {
    auto offer = [](const DataTool& data) {
        return [data](UIManager& ui) {
            ui.ShowToolView(data, nullptr);
            return ui.ToolView();
        };
    };
    const ToolData& tools = ToolData::Shared();
    return {{"Popups/ToolView",
             {{"Shuffle", offer(tools.boosters[0])},
              {"Sort", offer(tools.boosters[1])},
              {"VipSlot", offer(tools.boosters[2])},
              {"UnlockSlot", offer(tools.unlockSlot)},
              {"Continue", offer(tools.continueOffer)}}}};
}

// The level's HUD (not a popup) as a busy level shows it: level 20, stocks 0, 2 and 5, the
// coin and ticket counters; plain, with the VIP pick panel, and with the hard-level banner.
std::vector<std::pair<std::string, std::function<void(GameUI&)>>> HudForms() {
    return {{"Play", [](GameUI&) {}},
            {"VipPick",
             [](GameUI& hud) {
                 hud.ToggleIngameUI(false);
                 hud.ToolUI()->SetActive(true);
             }},
            {"HardLevel", [](GameUI& hud) { hud.OnShowHardLevel(); }}};
}

GameUI* OpenHud(UIManager& ui) {
    UserData::SetCurrentLevel(20);
    const int stocks[3] = {0, 2, 5};
    for (int tool = 0; tool < 3; ++tool)
        UserData::SetToolBoster(tool, stocks[tool]);
    GameUI* hud = GameUI::Create(false);
    hud->ResetUI();
    if (Text* count = hud->TextPassengerCount())
        count->SetText("276");
    ui.UpdateCoin(false, false);
    return hud;
}

// One GL context, renderer and picture for every shot of a run (making a renderer compiles its
// shaders, which costs more than drawing a view).
class Camera {
  public:
    bool Open(World& world, int width, int height) {
        std::string why;
        context_ = OffscreenContext::Create(64, 64, &why);
        if (context_)
            target_ = RenderTarget::Create(width, height, 4, &why);
        if (target_)
            renderer_ = Renderer::Create(&why);
        if (!renderer_) {
            std::fprintf(stderr, "ui_gallery: cannot draw: %s\n", why.c_str());
            return false;
        }
        AttachUi(*renderer_, world);
        width_ = width;
        height_ = height;
        return true;
    }
    bool Shoot(World& world, const std::filesystem::path& file) {
        target_->Bind();
        renderer_->Render(world);
        std::vector<uint8_t> pixels = target_->ReadPixels();
        RenderTarget::BindDefault();
        return WritePng(file.string(), width_, height_, pixels);
    }

  private:
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0, height_ = 0;
};

// The home scene's five pages in every language, to Home_page<N>_<language>.png; the texts of
// the home canvas (the shown page and the tab bar) are checked like a view's. Answers the number
// of failures.
int HomePages(World& world, Camera& camera, const std::filesystem::path& outDir,
              std::vector<Problem>& problems, int& pictures, int& texts) {
    GameLayers::Register(world.Layers());
    HomeScene::Register(world);
    UserData::SetCurrentLevel(5);
    UserData::SetLastLevel(5);
    if (!world.Scenes().LoadScene(HomeScene::BUILD_INDEX)) {
        std::fprintf(stderr, "Home: the scene did not build\n");
        return 1;
    }
    // Past the splash delay: the tabs take presses.
    world.RunFrames(120);
    HomeController* home = HomeController::Instance();
    GameObject* canvas = home ? home->ScenesParent()->RootCanvas()->GameObject() : nullptr;
    if (!canvas) {
        std::fprintf(stderr, "Home: no home screen in the scene\n");
        return 1;
    }
    int failures = 0;
    for (int page = 0; page < HomeController::PAGE_COUNT; ++page) {
        const std::string name = "Home_page" + std::to_string(page);
        home->OnNavigateView(page);
        for (const Language& lang : kLanguages) {
            Localization::Get()->ChangeLanguage(lang.id);
            world.RunFrames(40);
            texts += static_cast<int>(canvas->GetComponentsInChildren<Text>().size());
            CheckTexts(canvas, name, lang.code, problems);
            if (!outDir.empty()) {
                if (camera.Shoot(world, outDir / (name + "_" + lang.code + ".png")))
                    ++pictures;
                else
                    ++failures;
            }
        }
    }
    return failures;
}

// Opens every view in every language; writes pictures into outDir unless it is empty.
int Views(const std::filesystem::path& outDir) {
    const int width = static_cast<int>(InterfaceRoot::REFERENCE_WIDTH);
    const int height = static_cast<int>(InterfaceRoot::REFERENCE_HEIGHT);
    // A store of its own: the gallery changes the language and must not touch a player's saves.
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    EventManager::ClearAllForTests();
    World world;
    world.SetScreenSize(width, height);
    Localization::Ensure();
    GameViews::Install();
    UIManager* ui = InterfaceRoot::Ensure();
    if (!ui) {
        std::fprintf(stderr, "ui_gallery: the interface did not start\n");
        return 1;
    }
    Camera camera;
    if (!outDir.empty()) {
        std::filesystem::create_directories(outDir);
        if (!camera.Open(world, width, height))
            return 1;
    }
    std::map<std::string, Opener> openers = Openers();
    Forms forms = ViewForms();
    AddServicesOpeners(world, openers, forms);
    // Every registered view, once or once per form, with the way it is opened.
    struct Shot {
        std::string path, name;
        Opener open;
    };
    std::vector<Shot> shots;
    for (const std::string& path : ViewTemplates::Views().Paths("Popups/")) {
        std::string name = path.substr(std::string("Popups/").size());
        if (auto it = forms.find(path); it != forms.end()) {
            for (auto& [form, open] : it->second)
                shots.push_back({path, name + "_" + form, open});
        } else if (auto op = openers.find(path); op != openers.end()) {
            shots.push_back({path, name, op->second});
        } else {
            shots.push_back({path, name, nullptr});
        }
    }
    std::vector<Problem> problems;
    int failures = 0, views = 0, pictures = 0, texts = 0;
    for (const Shot& shot : shots) {
        const std::string& path = shot.path;
        const std::string& name = shot.name;
        bool opened = true;
        // Opened in each language in turn, as a player of that language opens it: texts a view
        // writes when it opens are in the language too.
        for (const Language& lang : kLanguages) {
            Localization::Get()->ChangeLanguage(lang.id);
            world.RunFrames(1);
            Popup* view = nullptr;
            if (shot.open) {
                view = shot.open(*ui);
            } else {
                engine::Handle<Popup> cache;
                view = ui->OpenView(cache, path, UIManager::Layer::Popups,
                                    UIManager::OpenAnimation::Show);
            }
            if (!view) {
                std::fprintf(stderr, "%s: the view did not open\n", name.c_str());
                opened = false;
                break;
            }
            // Past every open animation and the views' own opening routines.
            world.RunFrames(240);
            texts += static_cast<int>(view->GameObject()->GetComponentsInChildren<Text>().size());
            CheckTexts(view->GameObject(), name, lang.code, problems);
            if (!outDir.empty()) {
                auto file = outDir / (name + "_" + lang.code + ".png");
                if (camera.Shoot(world, file))
                    ++pictures;
                else
                    ++failures;
            }
            ui->HideAllViews();
            // Views the manager does not keep (the services' own, those the home screen opens
            // itself, and those opened through a cache of their own) are put away here, so they
            // cover none of the next shots.
            view->GameObject()->SetActive(false);
            world.RunFrames(2);
        }
        if (opened)
            ++views;
        else
            ++failures;
    }
    // The HUD stands over the board alone: views opened through the common procedure above
    // are not the manager's to close.
    for (UIManager::Layer layer : {UIManager::Layer::Popups, UIManager::Layer::Overlay})
        if (Transform* views = ui->LayerTransform(layer))
            for (Transform* child : views->Children())
                child->GameObject()->SetActive(false);
    for (auto& [form, show] : HudForms()) {
        const std::string name = "GameHud_" + form;
        for (const Language& lang : kLanguages) {
            Localization::Get()->ChangeLanguage(lang.id);
            GameUI* hud = OpenHud(*ui);
            show(*hud);
            world.RunFrames(30);  // the banner's animation well under way
            texts += static_cast<int>(hud->GameObject()->GetComponentsInChildren<Text>().size());
            CheckTexts(hud->GameObject(), name, lang.code, problems);
            if (!outDir.empty()) {
                if (camera.Shoot(world, outDir / (name + "_" + lang.code + ".png")))
                    ++pictures;
                else
                    ++failures;
            }
            hud->GameObject()->Destroy();
            world.RunFrames(2);
        }
        ++views;
    }
    // The loading screen is no popup: it is shown on a canvas of its own, mid-fill, as a
    // launch shows it.
    for (const Language& lang : kLanguages) {
        Localization::Get()->ChangeLanguage(lang.id);
        world.RunFrames(1);
        Loading* loading = LoadingLook::Build(nullptr);
        loading->GameObject()->SetActive(true);
        world.RunFrames(120);
        texts += static_cast<int>(loading->GameObject()->GetComponentsInChildren<Text>().size());
        CheckTexts(loading->GameObject(), "LoadingScreen", lang.code, problems);
        if (!outDir.empty()) {
            if (camera.Shoot(world, outDir / (std::string("LoadingScreen_") + lang.code + ".png")))
                ++pictures;
            else
                ++failures;
        }
        loading->GameObject()->Destroy();
        world.RunFrames(1);
    }
    ++views;
    // The home screen, page by page: the scene itself with its diorama, tabs and page views.
    failures += HomePages(world, camera, outDir, problems, pictures, texts);
    for (const Problem& p : problems)
        std::fprintf(stderr, "%s: %s [%s] \"%s\" %s\n", p.view.c_str(), p.element.c_str(),
                     p.language.c_str(), p.text.c_str(), p.why.c_str());
    std::printf(
        "ui_gallery: %d views in %zu languages, %d texts checked, %zu do not fit, %d "
        "pictures written\n",
        views, std::size(kLanguages), texts, problems.size(), pictures);
    world.DestroyAllObjects();
    EventManager::ClearAllForTests();
    return failures == 0 && problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the interface to PNG files"};
    std::string rigsDir, outDir;
    bool check = false;
    app.add_option("--rigs", rigsDir, "write rig contact sheets and the icon sheet here");
    app.add_option("--out", outDir, "open every view in every language and write pictures here");
    app.add_flag("--check", check, "open every view in every language, check the texts only");
    CLI11_PARSE(app, argc, argv);
    if (rigsDir.empty() && outDir.empty() && !check) {
        std::fprintf(stderr, "ui_gallery: give --out DIR, --check or --rigs DIR\n");
        return 2;
    }
    Log::SetMinLevel(LogLevel::Warn);

    PrepareInterfaceArt();
    int failures = 0;
    if (!rigsDir.empty()) {
        std::filesystem::create_directories(rigsDir);
        RigLibrary& rigs = RigLibrary::Shared();
        std::vector<std::string> loaded = rigs.LoadAll();  // already read: only the names
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(rigs.Folder()))
            files += e.path().extension() == ".json";
        failures += static_cast<int>(files - loaded.size());
        for (const std::string& name : loaded) {
            auto path = std::filesystem::path(rigsDir) / ("rig_" + name + ".png");
            if (!RigSheet(*rigs.Get(name), path))
                ++failures;
            else
                std::printf("wrote %s\n", path.string().c_str());
        }
        auto icons = std::filesystem::path(rigsDir) / "icons.png";
        if (!IconSheet(icons))
            ++failures;
        else
            std::printf("wrote %s\n", icons.string().c_str());
    }
    if (!outDir.empty() || check)
        failures += Views(outDir);
    return failures == 0 ? 0 : 1;
}
