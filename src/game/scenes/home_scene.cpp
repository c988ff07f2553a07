// Key coordinates of the diorama (world units; Y up, +X screen right, +Z up the screen):
//
//   camera      orthographic, pitched 55 degrees down like the board's, no yaw, looking at
//               the origin from 50 units away; size 10
//   road        a winding strip 1.6 wide from below the screen (z = -12) to beyond its top
//               (z = 16), through six stops zig-zagging between x = -1.7 and 1.7, three
//               units apart from z = -5; stop 0 sits just above the play button
//   signs       beside each stop on its outer side, a pole with a round plate facing the camera
//   bus         at stop 0 (even levels) or stop 1 (odd levels), facing along the road
//   diorama     the root at the origin tilts (pages, drag); the ground under it turns by the
//               home record; decorations of the player's theme stand off the road
#include "game/scenes/home_scene.h"
#include "game/scenes/scene_parts.h"

#include "engine/core/world.h"
#include "engine/math/spline.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/home_controller.h"
#include "game/meta/home_drive.h"
#include "game/meta/home_sign.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/meta_look.h"
#include "game/meta/shop_view.h"
#include "game/ui/board_canvas.h"
#include "game/ui/interface_root.h"
#include "game/ui/language.h"
#include "game/ui/nav_button.h"
#include "game/ui/popup.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"
#include "game/ui/view_templates.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kCameraPitch = 55.0f;
constexpr float kCameraDistance = 50.0f;
constexpr float kCameraSize = 10.0f;
constexpr float kRoadWidth = 1.6f;
constexpr float kSignOffset = 1.5f;
constexpr float kPoleHeight = 1.4f;
constexpr float kBusScale = 0.7f;
constexpr int kBusSeats = 10;

struct ThemeLook {
    unsigned land, asphalt;
};
constexpr ThemeLook kThemes[3] = {{0x8CCB5E, 0x7A7F87}, {0xEEF3F8, 0x71849A}, {0xE9C27D, 0x8B6F5E}};

// Signs ahead, and the reached sign.
constexpr unsigned kSignAhead = 0x7F9BBF;
constexpr unsigned kSignReached = 0xF7B928;

constexpr float kNavHeight = 150.0f;
// A view on a page: scaled and lifted to fit between the counters and the tab bar.
constexpr float kPageScale = 0.86f;
constexpr float kPageLift = 55.0f;
constexpr float kTab = 130.0f;
constexpr float kTabIcon = 84.0f;
struct Tab {
    const char* icon;
    int text;
};
constexpr Tab kTabs[HomeController::PAGE_COUNT] = {{"casino", TextId::SPIN},
                                                   {"gift", TextId::DAILY},
                                                   {"home", TextId::HOME},
                                                   {"trophy", TextId::RANKING},
                                                   {"shop", TextId::SHOP}};

const std::vector<glm::vec3>& RoadPoints() {
    static const std::vector<glm::vec3> points = [] {
        std::vector<glm::vec3> p{{0.6f, 0.0f, -12.0f}};
        for (const glm::vec3& stop : HomeScene::Stops())
            p.push_back(stop);
        p.push_back({0.0f, 0.0f, 16.0f});
        return p;
    }();
    return points;
}

const engine::Spline& Road() {
    static const engine::Spline road(RoadPoints());
    return road;
}

using SceneParts::AddMesh;
using SceneParts::Box;
using SceneParts::Make;

engine::MaterialPtr Flat(const std::string& name, unsigned hex) {
    return engine::Material::Make(name, engine::ColorFromHex(hex));
}

float YawAlong(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// The road's direction at stop i, towards the next stop.
glm::vec3 StopHeading(int stop) {
    const engine::Spline& road = Road();
    const int segment = stop + 1;
    return road.EvaluateSegment(segment, 0.05f) - road.EvaluateSegment(segment, 0.0f);
}

// --- the diorama ---

void BuildCamera() {
    const glm::vec3 forward =
        Transform::EulerToQuat(glm::vec3(kCameraPitch, 0, 0)) * glm::vec3(0, 0, 1);
    GameObject* object = Make("Main Camera", nullptr, -forward * kCameraDistance);
    object->Transform().SetEulerAngles(glm::vec3(kCameraPitch, 0, 0));
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kCameraSize);
    camera->SetClearColor(engine::ColorFromHex(0x8FD3F4));
}

// How far a point of the ground lies from the road (sampled).
float DistanceToRoad(glm::vec3 p) {
    const engine::Spline& spline = Road();
    float best = 1e9f;
    for (int k = 0; k <= 120; ++k) {
        const glm::vec3 q = spline.Evaluate(k / 120.0f);
        best = std::min(best, glm::length(glm::vec2(p.x - q.x, p.z - q.z)));
    }
    return best;
}

// The land, the road and the decorations of a theme as one mesh: drawn at once (a software
// rasterizer pays for every draw) and cut in parts the camera can leave out. Registered once a
// run; built again only for a renderer that has not drawn it yet.
engine::MeshData BuildScenery(int theme) {
    const ThemeLook& look = kThemes[theme];
    engine::MeshBuilder b;
    b.SetPaint(engine::Paint::Fixed(look.land));
    b.AddBox(glm::vec3(0.0f, -0.1f, 2.0f), glm::vec3(40.0f, 0.2f, 60.0f));

    const engine::Spline& spline = Road();
    const int pieces = static_cast<int>(spline.Length() / 0.6f);
    for (int k = 0; k < pieces; ++k) {
        const glm::vec3 a = spline.Evaluate(static_cast<float>(k) / pieces);
        const glm::vec3 c = spline.Evaluate(static_cast<float>(k + 1) / pieces);
        const glm::vec3 mid = (a + c) * 0.5f;
        const float length = glm::length(c - a) + 0.06f;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(mid.x, 0.02f, mid.z));
        m = glm::rotate(m, glm::radians(YawAlong(c - a)), glm::vec3(0, 1, 0));
        b.SetTransform(m);
        b.SetPaint(engine::Paint::Fixed(look.asphalt));
        b.AddBox(glm::vec3(0.0f), glm::vec3(kRoadWidth, 0.04f, length));
        if (k % 2 == 0) {
            b.SetPaint(engine::Paint::Fixed(0xFFFFFF, 0.6f));
            b.AddBox(glm::vec3(0.0f, 0.025f, 0.0f), glm::vec3(0.12f, 0.01f, length * 0.6f));
        }
        // A round joint fills the wedge the straight pieces leave on the outside of a bend.
        b.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(c.x, 0.02f, c.z)));
        b.SetPaint(engine::Paint::Fixed(look.asphalt));
        b.AddCylinder(glm::vec3(0.0f), 1, kRoadWidth * 0.5f, 0.039f, 16,
                      engine::MeshBuilder::kHighCap);
    }

    // A fixed scatter off the road and clear of the signs: every visit shows the same trees.
    const std::optional<engine::MeshData> decor =
        engine::MeshLibrary::Build("decor:" + std::to_string(theme));
    uint32_t state = 0x70118E77u + static_cast<uint32_t>(theme);
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (float z = -10.0f; z <= 15.0f && decor; z += 1.4f)
        for (float x = -6.2f; x <= 6.2f; x += 1.4f) {
            const glm::vec3 p(x + (next() - 0.5f) * 0.8f, 0.0f, z + (next() - 0.5f) * 0.8f);
            const float keep = next();
            const float scale = 0.8f + next() * 0.5f;
            if (keep < 0.35f || DistanceToRoad(p) < 1.5f)
                continue;
            bool nearSign = false;
            for (const glm::vec3& stop : HomeScene::Stops()) {
                const glm::vec3 sign =
                    stop + glm::vec3(stop.x < 0 ? -kSignOffset : kSignOffset, 0.0f, 0.0f);
                nearSign |= glm::length(p - sign) < 1.3f;
            }
            if (nearSign)
                continue;
            b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale)));
            b.Append(*decor);
        }
    engine::MeshData mesh = b.Finish();
    engine::MeshBuilder::SplitIntoParts(mesh, 3.0f);
    return mesh;
}

std::string SceneryMesh(int theme) {
    const std::string name = "home_scenery:" + std::to_string(theme);
    if (!engine::MeshLibrary::IsRegistered(name))
        engine::MeshLibrary::Register(name, [theme] { return BuildScenery(theme); });
    return name;
}

HomeSign* BuildSign(Transform* ground, BoardCanvas* labels, int index,
                    const engine::MaterialPtr& ahead) {
    const glm::vec3 stop = HomeScene::Stops()[index];
    const float side = stop.x < 0.0f ? -1.0f : 1.0f;
    GameObject* object = Make("HomeSign" + std::to_string(index), ground,
                              stop + glm::vec3(side * kSignOffset, 0.0f, 0.0f));
    // The node: a round pad on the road where the bus stops.
    GameObject* node = Make("Node", ground, stop + glm::vec3(0.0f, 0.05f, 0.0f));
    node->Transform().SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    auto* nodeMesh = AddMesh(node, "sign", Box(glm::vec3(0), glm::vec3(1.3f, 1.3f, 0.06f)), ahead);
    nodeMesh->SetCastShadow(false);
    // The pole grows from its foot, so stretching it lifts the plate.
    GameObject* pole = Make("Pole", &object->Transform());
    GameObject* stick = Make("Stick", &pole->Transform(), glm::vec3(0, kPoleHeight * 0.5f, 0));
    AddMesh(stick, "box", Box(glm::vec3(0), glm::vec3(0.12f, kPoleHeight, 0.12f)),
            Flat("home_pole", 0xE9E4DA));
    GameObject* plate = Make("Plate", &pole->Transform(), glm::vec3(0, kPoleHeight + 0.45f, 0));
    // Turned up to face the camera.
    plate->Transform().SetLocalEulerAngles(glm::vec3(kCameraPitch, 0.0f, 0.0f));
    auto* signMesh = AddMesh(plate, "sign", Box(glm::vec3(0), glm::vec3(1.3f, 1.3f, 0.16f)), ahead);
    engine::ui::Text* text =
        labels->AddLabel("SignLevel" + std::to_string(index), &plate->Transform(), 40,
                         glm::vec2(120.0f, 64.0f), true);
    text->SetText("");
    GameObject* sparkle = Make("Sparkle", &plate->Transform());
    auto* particle = sparkle->AddComponent<engine::ParticleSystem>();
    particle->settings.burstCount = 24;
    particle->settings.lifetime = 0.7f;
    particle->settings.speed = 3.0f;
    particle->settings.size = 0.18f;
    particle->settings.gravity = -3.0f;
    particle->settings.color = engine::ColorFromHex(0xFFE08A);

    auto* sign = object->AddComponent<HomeSign>();
    HomeSign::Wiring w;
    w.pole = &pole->Transform();
    w.textLevel = text;
    w.signMesh = signMesh;
    w.nodeMesh = nodeMesh;
    w.particle = particle;
    sign->Wire(w);
    return sign;
}

GameObject* BuildBus(Transform* ground, engine::ParticleSystem** trail) {
    GameObject* bus = Make("HomeBus", ground);
    GameObject* body = Make("Body", &bus->Transform());
    body->Transform().SetLocalScale(glm::vec3(kBusScale));
    auto paint = Flat("home_bus", 0xE5484D);
    AddMesh(body, "vehicle:" + std::to_string(kBusSeats), {}, paint);
    const glm::vec3 size = engine::MeshLibrary::VehicleSize(kBusSeats);
    GameObject* roof = Make("Roof", &body->Transform(), glm::vec3(0, size.y, 0));
    AddMesh(roof, "roof:" + std::to_string(kBusSeats), {}, paint);
    GameObject* trailObject =
        Make("Trail", &bus->Transform(), glm::vec3(0, 0.25f, -size.z * 0.5f * kBusScale));
    auto* particles = trailObject->AddComponent<engine::ParticleSystem>();
    particles->settings.burstCount = 0;
    particles->settings.ratePerSecond = 40.0f;
    particles->settings.lifetime = 0.6f;
    particles->settings.speed = 0.6f;
    particles->settings.size = 0.28f;
    particles->settings.gravity = 0.5f;
    particles->settings.loop = true;
    particles->settings.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.85f);
    *trail = particles;
    return bus;
}

std::vector<HomeENVData> EnvRecords() {
    std::vector<HomeENVData> records;
    for (int i = 0; i < 2; ++i) {
        HomeENVData d;
        d.BusPosition = HomeScene::Stops()[i];
        d.BusRotation = glm::vec3(0.0f, YawAlong(StopHeading(i)), 0.0f);
        d.GroundRotation = glm::vec3(0.0f);
        d.Animation = "Drive" + std::to_string(i);
        records.push_back(d);
    }
    return records;
}

// The drive from stop i to stop i + 1 along the road.
std::vector<glm::vec3> DrivePath(int stop) {
    std::vector<glm::vec3> points;
    for (int k = 1; k <= 8; ++k)
        points.push_back(Road().EvaluateSegment(stop + 1, k / 8.0f));
    return points;
}

// --- the interface ---

engine::ui::Button* CornerButton(const std::string& name, engine::Transform* parent,
                                 const std::string& icon, unsigned face, unsigned lip,
                                 glm::vec2 anchor, glm::vec2 pos, float size = 96.0f) {
    engine::ui::Button* button = UiStyle::RoundButton(name, parent, size, face, lip, icon);
    engine::ui::RectTransform::Of(button->GameObject())
        ->Place(anchor, anchor, pos, glm::vec2(size));
    return button;
}

template <class F>
void OnClick(engine::ui::Button* button, engine::Handle<HomeController> home, F handler) {
    button->onClick.AddListener([home, handler] {
        if (home)
            (home.Get()->*handler)();
    });
}

// A view of the interface placed on a page: open from the start, no dimming.
Popup* PlaceView(GameObject* object, engine::ui::RectTransform* page) {
    if (!object)
        return nullptr;
    object->Transform().SetParent(&page->Transform(), false);
    engine::ui::RectTransform::Of(object)->Stretch();
    auto* view = object->GetComponent<Popup>();
    // Sized to the room between the counters and the tab bar.
    if (engine::ui::CanvasGroup* panel = view ? view->Panel() : nullptr) {
        panel->Transform().SetLocalScale(glm::vec3(kPageScale));
        engine::ui::RectTransform::Of(panel->GameObject())
            ->SetAnchoredPosition(glm::vec2(0.0f, kPageLift));
    }
    // A page's close would leave the page empty: the tabs take the player away instead.
    for (engine::ui::Button* button : object->GetComponentsInChildren<engine::ui::Button>(true))
        if (button->GameObject()->Name() == "BtnClose")
            button->GameObject()->SetActive(false);
    return view;
}

engine::ui::RectTransform* RankingCard(engine::ui::RectTransform* page,
                                       engine::Handle<HomeController> home) {
    engine::ui::RectTransform* panel =
        UiStyle::Panel(&page->Transform(), glm::vec2(0.0f, 40.0f), glm::vec2(600.0f, 640.0f));
    UiStyle::Ribbon(panel, UiStyle::kRibbonBlue, TextId::RANKING);
    engine::ui::RectTransform* trophy = UiStyle::Box("Trophy", &panel->Transform(), glm::vec2(0.5f),
                                                     glm::vec2(0.0f, 60.0f), glm::vec2(260.0f));
    UiStyle::Shape(trophy, UiStyle::kCoinRim, 130.0f);
    engine::ui::RectTransform* inner = UiStyle::Fill("Face", &trophy->Transform());
    inner->Stretch(glm::vec2(14.0f), glm::vec2(-14.0f));
    UiStyle::Shape(inner, UiStyle::kCoin, 116.0f);
    engine::ui::RectTransform* icon = UiStyle::Box("Icon", &inner->Transform(), glm::vec2(0.5f),
                                                   glm::vec2(0.0f), glm::vec2(170.0f));
    UiStyle::Icon(icon, "trophy");
    engine::ui::Button* open = UiStyle::PushButton(
        "BtnRankingCard", &panel->Transform(), glm::vec2(0.0f, -210.0f), glm::vec2(360.0f, 120.0f),
        UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::RANKING);
    OnClick(open, home, &HomeController::OnClickRanking);
    return panel;
}

NavButton* BuildTab(engine::Transform* bar, int index) {
    engine::ui::RectTransform* rect =
        UiStyle::Box("Tab" + std::to_string(index), bar, glm::vec2(0.5f, 0.5f),
                     glm::vec2((index - 2) * 140.0f, 6.0f), glm::vec2(kTab, kNavHeight - 10.0f));
    auto* hit = rect->GameObject()->AddComponent<engine::ui::Image>();
    hit->SetColor(glm::vec4(0.0f));
    hit->SetRaycastTarget(true);
    engine::ui::RectTransform* badge =
        UiStyle::Box("Badge", &rect->Transform(), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -6.0f),
                     glm::vec2(kTabIcon));
    UiStyle::Shape(badge, index == 2 ? UiStyle::kPrimary : UiStyle::kSecondary, kTabIcon * 0.5f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, -5.0f), 6.0f);
    engine::ui::RectTransform* iconRect = UiStyle::Fill("Icon", &badge->Transform());
    auto* rig = iconRect->GameObject()->AddComponent<engine::ui::RigGraphic>();
    rig->SetRig("nav_icon");
    rig->SetBoneSprite("icon", std::string("icon/") + kTabs[index].icon);
    engine::ui::RectTransform* label =
        UiStyle::Box("Label", &rect->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 16.0f),
                     glm::vec2(kTab, 32.0f));
    UiStyle::Label(label, kTabs[index].text, 24)->SetBestFit(true, 16, 24);

    auto* tab = rect->GameObject()->AddComponent<NavButton>();
    tab->SetIndex(index);
    engine::Handle<engine::ui::RigGraphic> rigHandle(rig);
    tab->SetPreviewAnim([rigHandle](const std::string& name) {
        if (rigHandle)
            rigHandle->SetAnimation(0, name, false);
    });
    auto* button = rect->GameObject()->AddComponent<engine::ui::Button>();
    engine::Handle<NavButton> tabHandle(tab);
    button->onClick.AddListener([tabHandle] {
        if (tabHandle)
            tabHandle->OnClick();
    });
    return tab;
}

}  // namespace

const std::vector<glm::vec3>& HomeScene::Stops() {
    static const std::vector<glm::vec3> stops = [] {
        std::vector<glm::vec3> s;
        for (int i = 0; i < SIGN_COUNT; ++i)
            s.push_back({i % 2 == 0 ? -1.7f : 1.7f, 0.0f, -5.0f + 3.0f * i});
        return s;
    }();
    return stops;
}

void HomeScene::Register(engine::World& world) {
    world.Scenes().Register(BUILD_INDEX, NAME, &HomeScene::Build);
}

void HomeScene::Build(engine::Scene& /*scene*/) {
    GameLayers::Register(engine::World::Current().Layers());
    BuildCamera();
    Make("SFXManager", nullptr)->AddComponent<SFXManager>();
    InterfaceRoot::EnterScene();
    BoardCanvas* labels = BoardCanvas::Create();

    const int theme = std::clamp(UserData::CurrentTheme(), 0, 2);

    // The diorama: the tilting root, the ground turned by the home record, on it the land, the
    // road, the signs, the decorations and the bus.
    GameObject* env = Make("HomeENV", nullptr);
    env->SetActive(false);
    GameObject* ground = Make("HomeGround", &env->Transform());
    GameObject* scenery = Make("Scenery", &ground->Transform());
    AddMesh(scenery, SceneryMesh(theme), {}, nullptr)->SetCastShadow(false);
    std::array<engine::MaterialPtr, 2> signMaterial{Flat("home_sign_ahead", kSignAhead),
                                                    Flat("home_sign_reached", kSignReached)};
    std::vector<HomeSign*> signs;
    for (int i = 0; i < SIGN_COUNT; ++i)
        signs.push_back(BuildSign(&ground->Transform(), labels, i, signMaterial[0]));
    // The stop behind the bus on odd levels keeps its plain reached look and the text it is
    // authored with, which the controller leaves: the number of the level before the bus's
    // (none before level 1).
    const int behind = HomeController::ShownLevel() - 1;
    signs[0]->SetInfo(behind, signMaterial[1]);
    if (behind < 1) {
        signs[0]->TextLevel()->SetText("");
        // No level comes before the first: its pad stays on the road, but no blank sign.
        signs[0]->Pole()->GameObject()->SetActive(false);
    }
    engine::ParticleSystem* trail = nullptr;
    GameObject* bus = BuildBus(&ground->Transform(), &trail);
    auto* drive = env->AddComponent<HomeDrive>();
    drive->SetBus(&bus->Transform());
    for (int i = 0; i + 1 < SIGN_COUNT; ++i)
        drive->AddState("Drive" + std::to_string(i), DrivePath(i),
                        static_cast<float>(HomeController::DRIVE_DURATION));
    env->SetActive(true);

    // The interface: the pages, the tab bar and the input blocker over both.
    GameObject* canvasObject = Make("HomeCanvas", nullptr);
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    InterfaceRoot::ScaleLikeTheInterface(canvas);
    canvas->SetSortOrder(0);
    engine::ui::RectTransform* root = canvas->Rect();
    engine::ui::RectTransform* scenesParent = UiStyle::Fill("Scenes", &root->Transform());
    const float width = InterfaceRoot::REFERENCE_WIDTH;
    std::vector<engine::ui::RectTransform*> frames;
    std::vector<GameObject*> pages;
    for (int i = 0; i < HomeController::PAGE_COUNT; ++i) {
        engine::ui::RectTransform* frame =
            UiStyle::Fill("Page" + std::to_string(i), &scenesParent->Transform());
        frame->SetOffsetMin(glm::vec2((i - 2) * width, 0.0f));
        frame->SetOffsetMax(glm::vec2((i - 2) * width, 0.0f));
        frames.push_back(frame);
        pages.push_back(frame->GameObject());
    }

    GameObject* controllerObject = Make("HomeController", nullptr);
    controllerObject->SetActive(false);
    auto* home = controllerObject->AddComponent<HomeController>();
    engine::Handle<HomeController> handle(home);

    // Page 0: the lucky wheel, which holds the pages still while it spins.
    if (auto* wheel = dynamic_cast<LuckyWheelView*>(
            PlaceView(ViewTemplates::Views().Build(LuckyWheelView::PATH), frames[0]))) {
        wheel->SetOnStartSpin([handle] {
            if (handle)
                handle->ToggleInteractable(false);
        });
        wheel->SetOnCompleteSpin([handle] {
            if (handle)
                handle->ToggleInteractable(true);
        });
    }
    // Page 1: the daily reward; page 3: the ranking card; page 4: the shop.
    PlaceView(ViewTemplates::Views().Build(DailyRewardView::PATH), frames[1]);
    RankingCard(frames[3], handle);
    PlaceView(ShopView::Build(true), frames[4]);

    // Page 2: the road with the play button, the settings, the ranking and the horn.
    engine::Transform* main = &frames[2]->Transform();
    engine::ui::Button* play =
        UiStyle::PushButton("BtnPlay", main, glm::vec2(0.0f), glm::vec2(440.0f, 140.0f),
                            UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::LEVEL);
    engine::ui::RectTransform::Of(play->GameObject())
        ->Place(glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, kNavHeight + 56.0f),
                glm::vec2(440.0f, 140.0f));
    OnClick(play, handle, &HomeController::OnClickPlay);
    auto* levelLabel = play->GameObject()->FindChild("Face/Label")->GetComponent<Language>();
    OnClick(CornerButton("BtnSetting", main, "settings", UiStyle::kSecondary,
                         UiStyle::kSecondaryLip, glm::vec2(1.0f), glm::vec2(-24.0f, -62.0f)),
            handle, &HomeController::OnClickSetting);
    OnClick(CornerButton("BtnRanking", main, "trophy", UiStyle::kRibbonOrange, 0xC4661C,
                         glm::vec2(1.0f), glm::vec2(-24.0f, -176.0f)),
            handle, &HomeController::OnClickRanking);
    OnClick(CornerButton("BtnHorn", main, "horn", UiStyle::kRibbonPurple, 0x6A3A99,
                         glm::vec2(1.0f, 0.0f), glm::vec2(-24.0f, kNavHeight + 78.0f)),
            handle, &HomeController::OnClickHorn);

    // The tab bar along the bottom, from edge to edge (a squarer screen is wider than the
    // design width) with its rounded ends just off the screen; the tabs stay in the middle.
    engine::ui::RectTransform* navBar =
        UiStyle::Box("NavBar", &root->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f),
                     glm::vec2(width + 40.0f, kNavHeight));
    navBar->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f, 0.0f));
    navBar->SetPivot(glm::vec2(0.5f, 0.0f));
    navBar->SetSizeDelta(glm::vec2(40.0f, kNavHeight));
    navBar->SetAnchoredPosition(glm::vec2(0.0f));
    UiStyle::Shape(navBar, UiStyle::kPanel, 36.0f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, 4.0f), 14.0f);
    navBar->GameObject()->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    std::vector<NavButton*> tabs;
    for (int i = 0; i < HomeController::PAGE_COUNT; ++i)
        tabs.push_back(BuildTab(&navBar->Transform(), i));

    engine::ui::RectTransform* blocker = UiStyle::Fill("BlockInput", &root->Transform());
    auto* blockImage = blocker->GameObject()->AddComponent<engine::ui::Image>();
    blockImage->SetColor(glm::vec4(0.0f));
    blockImage->SetRaycastTarget(true);
    blocker->GameObject()->SetActive(false);

    HomeController::Wiring w;
    w.navButtons = tabs;
    w.scenesParent = scenesParent;
    w.scenes = pages;
    w.textCurrentLevel = levelLabel;
    w.navBar = navBar;
    w.blockInput = blocker->GameObject();
    w.homeENV = drive;
    w.homeGround = &ground->Transform();
    w.homeBus = &bus->Transform();
    w.envData = EnvRecords();
    w.trail = trail;
    w.signMaterial = signMaterial;
    w.homeSigns = signs;
    w.btnPlay = play->GameObject();
    w.viewThemes = frames;
    w.canvas = root;
    home->Wire(w);
    controllerObject->SetActive(true);
}
