// Key coordinates of the board (world units; Y up, +X screen right, +Z up the screen):
//
//   lot (level layouts)    vehicles at x in [-6.5, 6.5], z in [-15.2, 3]; lot edges at x = +-7,
//                          z = -15.5 and z = 3.5 (the top edge faces the slots); side roads at
//                          x = +-7.9, inside a phone's picture (its edge is at x = +-9.84)
//   road                   z = 5: every slot's entry (the mouth paths go through)
//   slot row               z = 7.5, bays at x = -4.8, -2.65, -0.5, 1.65, 3.8, 5.95 (first four
//                          open); VIP bay at x = 8.1 (hidden until used). Parked vehicles stand
//                          at the bay, yawed -30 degrees.
//   queue                  a hook-shaped line, back at (-0.8, 13.6) round the right end to the
//                          head at the left, (-5.8, 10.8), by the first bay; 24 places. New
//                          passengers appear one place beyond the back and walk in. A boarding
//                          passenger walks down to z = bay + 2 and along to its vehicle.
//   leaving vehicles       back out to the road, then drive off the right edge at x = 15
//   camera                 orthographic, pitched 55 degrees down, no yaw, looking at (0, 0, 1)
//                          from 50 units away; size 17.5 (18.75 for a lot wider than 17)
//   tunnels/portal         the portal ring appears at a vehicle's position + (0, 0.15, 0)
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/scene_parts.h"

#include "engine/core/world.h"
#include "engine/math/spline.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/assets_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/camera_controller.h"
#include "game/board/color_symbol.h"
#include "game/board/game_controller.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/timed_destroy.h"
#include "game/board/tutorial.h"
#include "game/board/world_space_button.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_data.h"
#include "game/core/debug_options.h"
#include "game/core/game_layers.h"
#include "game/services/event_time_level.h"
#include "game/ui/board_canvas.h"
#include "game/ui/interface_root.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kCameraPitch = 55.0f;
constexpr float kCameraDistance = 50.0f;
const glm::vec3 kCameraTarget{0.0f, 0.0f, 1.0f};
constexpr float kCameraSize = 17.5f;

constexpr int kSlotCount = 6;
// The row sits right of the middle: a vehicle backing out of a bay goes three units left of the
// bay's mouth before it drives off right, and from the first bay that must still be on a phone's
// screen (whose edge is at x = -9.84); the VIP bay at the right end must be too.
constexpr float kFirstSlotX = -4.8f;
constexpr float kSlotSpacing = 2.15f;
constexpr float kSlotZ = 7.5f;
constexpr float kEntryZ = 5.0f;
const glm::vec3 kVipSlotPos{kFirstSlotX + kSlotSpacing * kSlotCount, 0.0f, kSlotZ};

constexpr int kQueueLength = 24;

constexpr int kWarningFontSize = 56;
constexpr glm::vec2 kWarningSize{900.0f, 80.0f};
// A passenger's colour symbol: about as wide as the gap between two people in the queue.
constexpr float kPassengerSymbolDiameter = 0.8f;
// A locked bay's unlock button: the block taps land on, and its face on the screen (canvas
// units), as wide as the block is seen.
constexpr glm::vec3 kUnlockButtonSize{1.8f, 0.5f, 1.0f};
constexpr glm::vec2 kUnlockFaceSize{70.0f, 60.0f};
// The tutorial's lines: two lines at most, inside the 720-unit width with its margins.
constexpr int kTutorialFontSize = 44;
constexpr glm::vec2 kTutorialLineSize{640.0f, 120.0f};

using SceneParts::AddMesh;
using SceneParts::Box;
using SceneParts::Make;

engine::MaterialPtr Flat(const std::string& name, unsigned hex, float alpha = 1.0f) {
    auto m = engine::Material::Make(name, engine::ColorFromHex(hex, alpha));
    m->transparent = alpha < 1.0f;
    return m;
}

engine::MaterialPtr Unlit(const std::string& name, unsigned hex, float alpha = 1.0f) {
    auto m = Flat(name, hex, alpha);
    m->unlit = true;
    return m;
}

// --- cameras ---

void BuildCameras() {
    const glm::vec3 forward =
        Transform::EulerToQuat(glm::vec3(kCameraPitch, 0, 0)) * glm::vec3(0, 0, 1);
    const glm::vec3 position = kCameraTarget - forward * kCameraDistance;

    GameObject* mainObject = Make("Main Camera", nullptr, position);
    mainObject->Transform().SetEulerAngles(glm::vec3(kCameraPitch, 0, 0));
    auto* main = mainObject->AddComponent<engine::Camera>();
    main->SetMain(true);
    main->SetOrthographic(true);
    main->SetOrthographicSize(kCameraSize);
    main->SetDepth(0);
    main->SetClearColor(engine::ColorFromHex(0x8FD3F4));
    // The spotlighted body is drawn by the highlight camera only, above the tutorial mask.
    main->SetCullingMask(engine::Layers::kAll & ~engine::Layers::Bit(GameLayers::HIGHLIGHT));

    GameObject* highlightObject = Make("Highlight Camera", &mainObject->Transform());
    auto* highlight = highlightObject->AddComponent<engine::Camera>();
    highlight->SetOrthographic(true);
    highlight->SetOrthographicSize(kCameraSize);
    highlight->SetDepth(1);
    highlight->SetClearFlags(engine::CameraClear::DepthOnly);
    highlight->SetCullingMask(engine::Layers::Bit(GameLayers::HIGHLIGHT));

    GameObject* controller = Make("CameraController", nullptr);
    auto* cameras = controller->AddComponent<CameraController>();
    cameras->SetCameras(main, highlight);
    // Framed for this screen from the first frame, before a level sets its own size.
    cameras->SetSizeCam(kCameraSize);
}

// --- shared looks ---

ObjectTemplate EmojiTemplate(int index) {
    auto material = Unlit("emoji_" + std::to_string(index), index == 0 ? 0xFF5A4E : 0xFFD23F);
    return [index, material](Transform* parent) {
        GameObject* emoji = Make("Emoji" + std::to_string(index), parent);
        AddMesh(emoji, "emoji:" + std::to_string(index),
                Box(glm::vec3(0), glm::vec3(0.8f, 0.8f, 0.1f)), material);
        emoji->AddComponent<TimedDestroy>(1.5);
        return emoji;
    };
}

ObjectTemplate BurstTemplate(const std::string& name, const std::string& mesh, unsigned hex,
                             int count) {
    auto material = Unlit(name, hex);
    return [=](Transform* parent) {
        GameObject* effect = Make(name, parent);
        AddMesh(effect, mesh, Box(glm::vec3(0), glm::vec3(0.3f)), material);
        auto* particles = effect->AddComponent<engine::ParticleSystem>();
        particles->settings.burstCount = count;
        particles->settings.lifetime = 0.8f;
        particles->settings.speed = 5.0f;
        particles->settings.color = engine::ColorFromHex(hex);
        particles->settings.destroyWhenDone = true;
        particles->Play();
        return effect;
    };
}

AssetsManager* BuildAssets() {
    GameObject* object = Make("AssetsManager", nullptr);
    auto* assets = object->AddComponent<AssetsManager>();
    std::vector<engine::MaterialPtr> vehicles, shirts;
    for (int i = 0; i < 10; ++i) {
        const std::string name = AssetsManager::kColorName[i];
        vehicles.push_back(Flat("vehicle_" + name, AssetsManager::kColorHex[i]));
        shirts.push_back(Flat("shirt_" + name, AssetsManager::kColorHex[i]));
    }
    assets->SetVehicleMaterials(std::move(vehicles));
    assets->SetPassengerMaterials(std::move(shirts));
    assets->SetSkinMaterial(Flat("skin", 0xF1C7A1));
    assets->SetEmoji({EmojiTemplate(0), EmojiTemplate(1)});
    assets->SetCoinEffect(BurstTemplate("CoinBurst", "coin", 0xFFC83D, 12));
    return assets;
}

// --- slots ---

// The face of a locked bay's unlock button, on the board canvas over its block: the video icon
// over the word, on the green of a primary button, the block's top on the screen.
void UnlockFace(Transform* button) {
    engine::ui::RectTransform* face =
        BoardCanvas::Ensure()->AddPinned("UnlockFace", button, kUnlockFaceSize);
    UiStyle::Shape(face, UiStyle::kPrimary, 14.0f)->SetRaycastTarget(false);
    engine::ui::RectTransform* icon =
        UiStyle::Box("Video", &face->Transform(), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -4.0f),
                     glm::vec2(28.0f));
    UiStyle::Icon(icon, "video");
    engine::ui::RectTransform* word =
        UiStyle::Box("Word", &face->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 4.0f),
                     glm::vec2(kUnlockFaceSize.x - 8.0f, 24.0f));
    engine::ui::Text* text = UiStyle::Label(word, TextId::UNLOCK, 20);
    text->SetWrap(false);
    text->SetBestFit(true, 11, 20);
    text->SetRaycastTarget(false);
}

BoardingSlot* BuildSlot(Transform* parent, const std::string& name, glm::vec3 position, bool vip,
                        bool withButton) {
    GameObject* object = Make(name, parent, position);
    object->SetActive(false);  // wired before it first wakes
    GameObject* bay = Make("Bay", &object->Transform());
    bay->Transform().SetLocalEulerAngles(glm::vec3(0, -30, 0));
    AddMesh(bay, vip ? "slot_vip" : "slot", Box(glm::vec3(0), glm::vec3(1.8f, 0.02f, 4.0f)),
            vip ? Flat("slot_vip", 0xE8B53A) : Flat("slot", 0x5B6270));
    GameObject* entry = Make("Entry", &object->Transform(), glm::vec3(0, 0, kEntryZ - kSlotZ));
    GameObject* park = Make("Park", &object->Transform(), glm::vec3(0, 0.03f, 0));
    AddMesh(park, "park", Box(glm::vec3(0), glm::vec3(0.8f, 0.02f, 0.8f)), Unlit("park", 0xFFFFFF));
    GameObject* lock = Make("Lock", &object->Transform(), glm::vec3(0, 0.5f, 0));
    AddMesh(lock, "lock", Box(glm::vec3(0), glm::vec3(0.8f, 0.9f, 0.3f)), Flat("lock", 0x9AA0A6));

    auto* slot = object->AddComponent<BoardingSlot>();
    slot->SetEntry(entry);
    slot->SetIcons(park, lock);
    slot->SetIsVip(vip);
    slot->SetDataUnlock(ToolData::Shared().unlockSlot);  // a new bay for a video
    if (withButton) {
        GameObject* buttonObject =
            Make("BtnUnlock", &object->Transform(), glm::vec3(0, 0.6f, -1.6f));
        AddMesh(buttonObject, "box", Box(glm::vec3(0), kUnlockButtonSize),
                Flat("unlock_button", UiStyle::kPrimaryLip));
        buttonObject->AddComponent<engine::BoxCollider>(kUnlockButtonSize);
        UnlockFace(&buttonObject->Transform());
        auto* button = buttonObject->AddComponent<WorldSpaceButton>();
        engine::Handle<BoardingSlot> handle(slot);
        button->AddOnClick([handle](WorldSpaceButton* pressed) {
            if (handle)
                handle->OnClickUnlock(pressed);
        });
        slot->SetBtnUnlock(button);
    }
    object->SetActive(true);
    return slot;
}

// --- queue ---

QueueController::PassengerTemplate PassengerTemplateFor() {
    return [](Transform* parent) {
        GameObject* object = Make("Passenger", parent);
        object->SetActive(false);
        // The body is a child: it bobs, sways and breathes under the passenger's own placement.
        GameObject* body = Make("Body", &object->Transform());
        auto* renderer = AddMesh(
            body, "passenger", Box(glm::vec3(0, 0.8f, 0), glm::vec3(0.45f, 1.6f, 0.45f)), nullptr);
        auto* passenger = object->AddComponent<Passenger>();
        passenger->SetMeshRenderer(renderer);
        // The colour symbol floats over the head, where the queue's neighbours leave it room.
        ColorSymbol::Attach(object, 0, glm::vec3(0.0f, 2.0f, 0.0f), kPassengerSymbolDiameter);
        return passenger;
    };
}

// Back of the line first; the head stands just left of the first bay, where boarding
// passengers set off from.
engine::Spline QueueLine() {
    return engine::Spline({{-0.8f, 0, 13.6f},
                           {7.8f, 0, 13.6f},
                           {8.7f, 0, 12.2f},
                           {7.6f, 0, 10.8f},
                           {-5.8f, 0, 10.8f}});
}

QueueController* BuildQueue() {
    GameObject* root = Make("Queue", nullptr);
    root->SetActive(false);
    GameObject* path = Make("Path", &root->Transform());
    GameObject* line = Make("Passengers", &root->Transform());
    GameObject* pool = Make("Pool", &root->Transform());
    pool->SetActive(false);
    // Back of the line first; the head is at the far (left) end.
    engine::Spline spline = QueueLine();
    // New passengers come into the line from beyond its back, one place further out along the
    // curve's way in: they walk in along the line rather than from the middle of the lot.
    const float spacing = spline.Length() / kQueueLength;
    line->Transform().SetPosition(spline.Evaluate(0.0f) -
                                  glm::normalize(spline.Tangent(0.0f)) * spacing);
    auto* queue = root->AddComponent<QueueController>();
    queue->Setup(&line->Transform(), &pool->Transform(), PassengerTemplateFor(), &path->Transform(),
                 std::move(spline), kQueueLength);
    root->SetActive(true);
    return queue;
}

// --- environments ---

std::vector<GameObject*> BuildEnvironments() {
    struct Theme {
        const char* name;
        unsigned ground;
        unsigned asphalt;
    };
    const Theme themes[3] = {{"Meadow", 0x7CC46A, 0x8C929B},
                             {"Snow", 0xF2F6FA, 0x8797AC},
                             {"Desert", 0xE9B872, 0xA88468}};
    std::vector<GameObject*> envs;
    for (int i = 0; i < 3; ++i) {
        GameObject* env = Make(std::string("Env") + themes[i].name, nullptr);
        // The bounds are the paved area (lot, road and slots); the mesh paints the land and
        // its decorations around it.
        auto* ground = AddMesh(env, "ground:" + std::to_string(i),
                               Box(glm::vec3(0, -0.05f, -4.0f), glm::vec3(20.0f, 0.1f, 27.6f)),
                               Flat(std::string("ground_") + themes[i].name, themes[i].ground));
        ground->SetMaterials({ground->Material(),
                              Flat(std::string("asphalt_") + themes[i].name, themes[i].asphalt)});
        ground->SetCastShadow(false);
        // The scene shows environment 0; the controller switches to the stored theme.
        env->SetActive(i == 0);
        envs.push_back(env);
    }
    return envs;
}

// --- tutorial, warnings, portal ---

// A line of the tutorial pinned under spot: wrapped to two lines when a language needs them.
void TutorialLine(const char* name, engine::Transform* spot, int textId) {
    engine::ui::Text* text = BoardCanvas::Ensure()->AddLocalizedLabel(
        name, spot, textId, kTutorialFontSize, kTutorialLineSize, false);
    text->SetWrap(true);
}

Tutorial* BuildTutorial() {
    GameObject* object = Make("Tutorial", nullptr);
    GameObject* pointer = Make("Pointer", &object->Transform(), glm::vec3(0.6f, 1.5f, -0.6f));
    AddMesh(pointer, "arrow", Box(glm::vec3(0), glm::vec3(0.6f, 0.1f, 1.0f)),
            Unlit("pointer", 0xFFFFFF));
    // The mask darkens the whole board; the spotlighted body is drawn above it by the highlight
    // camera.
    GameObject* mask = Make("Mask", &object->Transform(), glm::vec3(0, 3.0f, 0));
    AddMesh(mask, "box", Box(glm::vec3(0), glm::vec3(200.0f, 0.01f, 200.0f)),
            Unlit("tutorial_mask", 0x000000, 0.65f));
    // The explanation shown with the mask: a big arrow below the spotlighted car pointing at it
    // and, below the arrow, the line that says what a tap does.
    GameObject* content = Make("Content", &object->Transform(), glm::vec3(0, 3.1f, -3.2f));
    AddMesh(content, "arrow", Box(glm::vec3(0), glm::vec3(1.4f, 0.1f, 2.0f)),
            Unlit("tutorial_arrow", 0xFFFFFF));
    GameObject* tapLine = Make("TapLineSpot", &content->Transform(), glm::vec3(0, 0, -1.6f));
    TutorialLine("TutorialTapLine", &tapLine->Transform(), TextId::TUTORIAL_HINT);
    // Once the first car has parked and its passengers board, the colour rule, under the car
    // the pointer moves to.
    GameObject* note = Make("Note", &object->Transform(), glm::vec3(0, 3.1f, -9.5f));
    TutorialLine("TutorialColorLine", &note->Transform(), TextId::TUTORIAL_COLORS);
    note->SetActive(false);
    auto* tutorial = object->AddComponent<Tutorial>();
    tutorial->SetMask(mask);
    tutorial->SetContent(content);
    tutorial->SetNote(note);
    object->SetActive(false);
    return tutorial;
}

}  // namespace

void GameplayScene::Register(engine::World& world) {
    world.Scenes().Register(BUILD_INDEX, NAME, &GameplayScene::Build);
}

void GameplayScene::Build(engine::Scene& /*scene*/) {
    GameLayers::Register(engine::World::Current().Layers());

    BuildCameras();
    BoardCanvas* boardCanvas = BoardCanvas::Create();
    AssetsManager* assets = BuildAssets();
    (void)assets;
    Make("SFXManager", nullptr)->AddComponent<SFXManager>();
    // The interface outlives the scene; a new scene starts with its views closed.
    InterfaceRoot::EnterScene();
    GameUI::Create(DebugOptions::Enabled());
    auto* eventTime = Make("EventTimeLevel", nullptr)->AddComponent<EventTimeLevel>();

    GameObject* slotsRoot = Make("Slots", nullptr);
    std::vector<BoardingSlot*> slots;
    for (int i = 0; i < kSlotCount; ++i) {
        const glm::vec3 position(kFirstSlotX + kSlotSpacing * i, 0.0f, kSlotZ);
        slots.push_back(BuildSlot(&slotsRoot->Transform(), "Slot" + std::to_string(i), position,
                                  false, i >= GameController::DEF_UNLOCK_SLOTS));
    }
    BoardingSlot* vip = BuildSlot(&slotsRoot->Transform(), "SlotVip", kVipSlotPos, true, false);
    vip->GameObject()->SetActive(false);

    GameObject* portal = Make("Portal", nullptr);
    AddMesh(portal, "portal", Box(glm::vec3(0), glm::vec3(2.4f, 0.1f, 2.4f)),
            Unlit("portal", 0x9B6BFF, 0.9f));
    portal->SetActive(false);

    GameObject* warnings = Make("Warnings", nullptr, glm::vec3(0, 0.05f, kSlotZ + 2.2f));
    GameObject* warning = Make("Warning", &warnings->Transform());
    AddMesh(warning, "box", Box(glm::vec3(0), glm::vec3(16.0f, 0.02f, 0.3f)),
            Unlit("warning", 0xE5484D, 0.8f));
    // The text is a label on the board canvas, pinned to its spot above the warning bar.
    GameObject* textSpot =
        Make("TextWarningSpot", &warnings->Transform(), glm::vec3(0, 0.1f, 0.6f));
    // Shown when one free slot is left, in the player's language.
    engine::ui::Text* text =
        boardCanvas->AddLocalizedLabel("TextWarning", &textSpot->Transform(), TextId::ONE_SLOT_LEFT,
                                       kWarningFontSize, kWarningSize, false);
    GameObject* textWarning = text->GameObject();
    warning->SetActive(false);
    textWarning->SetActive(false);

    GameObject* fxObject = Make("FxWinGame", nullptr, glm::vec3(0, 4.0f, 8.0f));
    auto* fxWin = fxObject->AddComponent<engine::ParticleSystem>();
    fxWin->settings.burstCount = 80;
    fxWin->settings.lifetime = 1.6f;
    fxWin->settings.speed = 9.0f;
    fxObject->SetActive(false);

    QueueController* queue = BuildQueue();
    Tutorial* tutorial = BuildTutorial();

    GameController::Wiring wiring;
    wiring.boardingSlots = slots;
    wiring.queueControler = queue;
    wiring.explodeEffect = BurstTemplate("Explode", "box", 0xFFB020, 16);
    wiring.vipSlot = vip;
    wiring.portal = portal;
    wiring.envMeshs = BuildEnvironments();
    wiring.dataLose = ToolData::Shared().continueOffer;
    wiring.tutorial = tutorial;
    wiring.fxWinGame = fxWin;
    wiring.warning = warning;
    wiring.textWarning = textWarning;
    wiring.eventTimeLevel = eventTime;

    GameObject* controllerObject = Make("GameController", nullptr);
    controllerObject->SetActive(false);
    controllerObject->AddComponent<GameController>()->Wire(wiring);
    controllerObject->SetActive(true);
}

LevelSolver::Timing GameplayScene::BoardTiming() {
    // As the built scene answers it: the open bays and the line's head place (the last of
    // kQueueLength places along the line; its very end is never one).
    std::vector<glm::vec3> open;
    for (int i = 0; i < GameController::DEF_UNLOCK_SLOTS; ++i)
        open.emplace_back(kFirstSlotX + kSlotSpacing * i, 0.0f, kSlotZ);
    const glm::vec3 head =
        QueueLine().Evaluate(static_cast<float>(kQueueLength - 1) / kQueueLength);
    return LevelSolver::TimingOf(open, head);
}
