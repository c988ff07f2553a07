// Can every colour of the board be told from every other by a player with a colour-vision
// deficiency? Renders a lot with one car of each of the ten colours and a queue holding all ten,
// once without and once with the colour symbols, looks at the pictures through the simulations
// of protanopia, deuteranopia and tritanopia, and reports for every pair of colours whether the
// two stay apart:
//   - by colour: the CIELAB distance of the two roofs as rendered (lit), seen through the
//     simulation, is at least --color-delta;
//   - by symbol: the two symbols' dark shapes, read off the picture on a car and on a passenger,
//     differ in at least --shape-share of their area, and the shape stands out from its plate.
//
//   color_vision_check                          the table
//   color_vision_check --check                  exit 1 when a pair is lost even with symbols
//   color_vision_check --pictures docs          docs/color_vision_<simulation>.png and
//                                               docs/color_symbols.png (normal sight), symbols on
#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/render/color_vision.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_to_png.h"
#include "engine/resource/resources.h"
#include "engine/ui/interface_art.h"
#include "game/app/board_session.h"
#include "game/board/color_symbol.h"
#include "game/board/level_loader.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using engine::ColorDeficiency;
using engine::ColorVision;

namespace {

constexpr int kColors = Configs::TOTAL_COLOR;
const char* const kColorNames[kColors] = {"red",    "blue", "green", "yellow", "orange",
                                          "purple", "pink", "cyan",  "brown",  "white"};
constexpr ColorDeficiency kVisions[] = {ColorDeficiency::None, ColorDeficiency::Protanopia,
                                        ColorDeficiency::Deuteranopia, ColorDeficiency::Tritanopia};
// A symbol's shape is compared on this grid laid over its plate.
constexpr int kGrid = 20;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    glm::vec3 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

// Where a world point lands in the picture (the camera counts rows from the bottom).
glm::vec2 PixelOf(const BoardSession& s, glm::vec3 world, int height) {
    glm::vec2 p = s.ScreenPointOf(world);
    return {p.x, static_cast<float>(height) - p.y};
}

// What one symbol looks like in a picture: its ink on the grid, and how far the ink stands out
// from the plate (a contrast ratio, 1 for none).
struct SymbolLook {
    std::array<bool, kGrid * kGrid> ink{};
    float contrast = 1.0f;
};

SymbolLook ReadSymbol(const BoardSession& s, const Picture& pic, engine::Transform& plate,
                      float diameter) {
    const glm::vec3 c = plate.Position();
    const glm::vec2 centre = PixelOf(s, c, pic.height);
    // The plate faces the camera, so it shows as a circle as wide as it is across x.
    const float rx =
        std::abs(PixelOf(s, c + glm::vec3(diameter * 0.5f, 0, 0), pic.height).x - centre.x);
    const float ry = rx;
    SymbolLook look;
    double inkSum = 0.0, plateSum = 0.0;
    int inkCount = 0, plateCount = 0;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            // Grid cells inside the white part of the plate (the rim is 0.88 of the radius).
            const glm::vec2 u((gx + 0.5f) / kGrid * 2.0f - 1.0f, (gy + 0.5f) / kGrid * 2.0f - 1.0f);
            if (glm::length(u) > 0.8f)
                continue;
            const glm::vec3 rgb = pic.At(static_cast<int>(std::lround(centre.x + u.x * rx)),
                                         static_cast<int>(std::lround(centre.y + u.y * ry)));
            const float l = ColorVision::Luminance(rgb);
            const bool ink = l < 0.25f;
            look.ink[gy * kGrid + gx] = ink;
            (ink ? inkSum : plateSum) += l;
            (ink ? inkCount : plateCount) += 1;
        }
    if (inkCount > 0 && plateCount > 0)
        look.contrast =
            static_cast<float>((plateSum / plateCount + 0.05) / (inkSum / inkCount + 0.05));
    return look;
}

// The share of the two shapes' joint area that only one of them covers.
float ShapeDifference(const SymbolLook& a, const SymbolLook& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.ink.size(); ++i) {
        both += a.ink[i] && b.ink[i];
        either += a.ink[i] || b.ink[i];
    }
    return either == 0 ? 0.0f : 1.0f - static_cast<float>(both) / either;
}

// A lot of ten cars, one per colour, in two rows; its queue mixed so all ten colours stand in
// the line from the start.
LevelData TenColorLot() {
    LevelData level;
    level.swapRange = {1, 8};
    PathFinderData top;
    top.name = "Top";
    top.center = {0.0f, 0.5f, 3.5f};
    top.size = {20.0f, 3.0f, 1.0f};
    level.pathFinders.push_back(top);
    for (int c = 0; c < kColors; ++c) {
        LotVehicleData v;
        v.colorId = c;
        v.seats = 4;
        v.position = {-5.0f + 2.5f * (c % 5), c < 5 ? -3.0f : -8.0f};
        level.vehicles.push_back(v);
    }
    return level;
}

// A content folder holding the game's own content with the lot as its level 2 (the first level
// with the HUD, so the pictures show the board as it is played).
fs::path MakeContent(const LevelData& level) {
    const fs::path original = engine::Resources::ContentRoot();
    const fs::path root =
        fs::temp_directory_path() / ("tollberry-color-vision-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    for (const char* item : {"localization.json", "data", "rigs"})
        if (fs::exists(original / item))
            fs::create_symlink(fs::absolute(original / item), root / item);
    std::ofstream(root / "levels" / "Level02.json") << LevelLoader::ToJson(level).dump(1);
    return root;
}

struct Sample {
    glm::vec3 roof{0.0f};
    std::optional<SymbolLook> car, person;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Reports which colours stay apart under colour-vision deficiencies"};
    bool check = false;
    std::string pictures;
    float colorDelta = 12.0f;
    float shapeShare = 0.3f;
    int width = 540, height = 960;
    cli.add_flag("--check", check, "Exit 1 when a pair of colours is lost even with symbols");
    cli.add_option("--pictures", pictures, "Folder for one picture per simulation (symbols on)");
    cli.add_option("--color-delta", colorDelta, "CIELAB distance that tells two colours apart")
        ->check(CLI::Range(1.0f, 100.0f));
    cli.add_option("--shape-share", shapeShare, "Share of area by which two symbols must differ")
        ->check(CLI::Range(0.05f, 1.0f));
    cli.add_option("--width", width, "Picture width")->check(CLI::Range(200, 4096));
    cli.add_option("--height", height, "Picture height")->check(CLI::Range(200, 4096));
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Warn);
    engine::ui::PrepareInterfaceArt();

    const fs::path previousRoot = engine::Resources::ContentRoot();
    const fs::path content = MakeContent(TenColorLot());
    engine::Resources::SetContentRoot(content);
    int status = 0;
    {
        BoardSession::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        BoardSession s(options);
        UserData::SetIsColorSymbols(false);
        if (!s.LoadLevel(2)) {
            engine::Log::Error("The ten-colour lot did not start");
            status = 2;
        } else {
            // Past the cars' grow-in and the queue's walk into its places.
            s.StepSeconds(3.0);
            auto render = [&] {
                return Picture{width, height, engine::RenderToPixels(s.World(), width, height)};
            };
            const Picture plain = render();
            UserData::SetIsColorSymbols(true);
            EventManager::EmitEvent(EVENT_TYPE::COLOR_SYMBOLS_CHANGED);
            s.Step();
            const Picture marked = render();
            if (plain.rgba.empty() || marked.rgba.empty())
                status = 2;

            for (ColorDeficiency vision : kVisions) {
                if (status != 0)
                    break;
                Picture seen = marked;
                ColorVision::SimulatePicture(seen.rgba, vision);
                Picture seenPlain = plain;
                ColorVision::SimulatePicture(seenPlain.rgba, vision);
                if (!pictures.empty()) {
                    const std::string name =
                        vision == ColorDeficiency::None
                            ? std::string("color_symbols.png")
                            : fmt::format("color_vision_{}.png", ColorVision::Name(vision));
                    engine::WritePng((fs::path(pictures) / name).string(), width, height, seen.rgba,
                                     false);
                }
                std::array<Sample, kColors> samples;
                for (Vehicle* v : s.Vehicles()) {
                    const int c = v->ColorId();
                    // The roof beside the arrow's head, where only the car's own colour shows.
                    const glm::vec2 p =
                        PixelOf(s, v->Transform().TransformPoint({0.3f, 0.95f, 0.5f}), height);
                    glm::vec3 sum(0.0f);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += seenPlain.At(static_cast<int>(p.x) + dx,
                                                static_cast<int>(p.y) + dy);
                    samples[c].roof = sum / 9.0f;
                    if (auto* symbol = v->Model()->GameObject()->GetComponent<ColorSymbol>())
                        if (symbol->Showing())
                            samples[c].car =
                                ReadSymbol(s, seen, symbol->Plate()->Transform(),
                                           symbol->Plate()->Transform().LocalScale().x);
                }
                for (Passenger* p : s.Queue()->WaitingPassengers()) {
                    auto* symbol = p->GameObject()->GetComponent<ColorSymbol>();
                    if (!symbol || !symbol->Showing() || samples[p->ColorId()].person)
                        continue;
                    samples[p->ColorId()].person =
                        ReadSymbol(s, seen, symbol->Plate()->Transform(),
                                   symbol->Plate()->Transform().LocalScale().x);
                }

                std::printf(
                    "\n%s: pair, colour distance, by colour, symbols differ (car / "
                    "passenger), told apart with symbols\n",
                    ColorVision::Name(vision));
                int lostPlain = 0, lostMarked = 0;
                for (int a = 0; a < kColors; ++a)
                    for (int b = a + 1; b < kColors; ++b) {
                        const float dE = ColorVision::DeltaE(samples[a].roof, samples[b].roof);
                        const bool byColor = dE >= colorDelta;
                        auto differ = [&](const std::optional<SymbolLook>& x,
                                          const std::optional<SymbolLook>& y) {
                            if (!x || !y)
                                return -1.0f;
                            if (x->contrast < 3.0f || y->contrast < 3.0f)
                                return 0.0f;
                            return ShapeDifference(*x, *y);
                        };
                        const float car = differ(samples[a].car, samples[b].car);
                        const float person = differ(samples[a].person, samples[b].person);
                        const bool bySymbol = car >= shapeShare && person >= shapeShare;
                        lostPlain += !byColor;
                        lostMarked += !(byColor || bySymbol);
                        std::printf("  %-14s %6.1f  %-3s  %4.2f / %4.2f  %s\n",
                                    fmt::format("{}/{}", kColorNames[a], kColorNames[b]).c_str(),
                                    dE, byColor ? "yes" : "NO", car, person,
                                    byColor || bySymbol ? "yes" : "NO");
                    }
                std::printf("%s: %d of 45 pairs too close by colour alone; %d with symbols\n",
                            ColorVision::Name(vision), lostPlain, lostMarked);
                if (check && lostMarked > 0)
                    status = 1;
            }
        }
    }
    engine::Resources::SetContentRoot(previousRoot);
    fs::remove_all(content);
    return status;
}
