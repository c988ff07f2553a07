// Renders the interface for a look and a check, headless:
//
//   ui_gallery --rigs out/      every rig's animations as contact sheets (rig_<name>.png) and
//                               every icon on a round button (icons.png)
//
// Exits 1 when a rig file is refused.
#include "engine/anim/rig_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_to_png.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_art.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the interface to PNG files"};
    std::string rigsDir;
    app.add_option("--rigs", rigsDir, "write rig contact sheets and the icon sheet here");
    CLI11_PARSE(app, argc, argv);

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
    return failures == 0 ? 0 : 1;
}
