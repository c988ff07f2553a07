#pragma once
// A bare world for the board's pieces: layers named, an in-memory save, the event bus cleared,
// and the few scene objects the vehicles talk to (a free slot, the emoji table) made on demand.
// No game controller: the pieces that need one are covered by the scene-level tests.
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/preference_store.h"
#include "game/board/assets_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/vehicle.h"
#include "game/board/vehicle_factory.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        GameLayers::Register(world.Layers());
    }
    void TearDown() override {
        world.DestroyAllObjects();
        EventManager::ClearAllForTests();
        engine::PreferenceStore::SetCurrent(nullptr);
    }

    // One frame, so Start runs and tweens made now begin counting.
    void Frame() { world.Step(1.0 / 60.0); }
    void Run(double seconds) { world.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 10.0) {
        return world.RunUntil(pred, maxSeconds);
    }

    Vehicle* MakeVehicle(int color, int seats, glm::vec3 position, float heading = 0.0f,
                         bool key = false) {
        return VehicleFactory::Build(nullptr, color, seats, position, heading, key);
    }

    // A solid box on a layer, with nothing else on it.
    engine::GameObject* MakeScenery(glm::vec3 position, glm::vec3 size, int layer) {
        engine::GameObject* o = engine::GameObject::Create("scenery");
        o->SetLayer(layer);
        o->Transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>(size);
        return o;
    }

    BoardingSlot* MakeSlot(glm::vec3 position, glm::vec3 entry) {
        engine::GameObject* o = engine::GameObject::Create("slot");
        o->Transform().SetPosition(position);
        engine::GameObject* e = engine::GameObject::Create("_entry", &o->Transform());
        e->Transform().SetPosition(entry);
        engine::GameObject* park = engine::GameObject::Create("_parkIcon", &o->Transform());
        engine::GameObject* lock = engine::GameObject::Create("_lockIcon", &o->Transform());
        auto* slot = o->AddComponent<BoardingSlot>();
        slot->SetEntry(e);
        slot->SetIcons(park, lock);
        return slot;
    }

    // The emoji table (every emoji a plain object named after its index) and the ten colors.
    AssetsManager* MakeAssets() {
        engine::GameObject* o = engine::GameObject::Create("AssetsManager");
        auto* assets = o->AddComponent<AssetsManager>();
        std::vector<ObjectTemplate> emoji;
        for (int i = 0; i < 2; ++i)
            emoji.push_back([i](engine::Transform* parent) {
                return engine::GameObject::Create("emoji:" + std::to_string(i), parent);
            });
        assets->SetEmoji(std::move(emoji));
        std::vector<engine::MaterialPtr> vehicles;
        for (int c = 0; c < 10; ++c)
            vehicles.push_back(engine::Material::Make(
                "v" + std::to_string(c), engine::ColorFromHex(AssetsManager::kColorHex[c])));
        assets->SetVehicleMaterials(std::move(vehicles));
        assets->SetCoinEffect(
            [](engine::Transform* parent) { return engine::GameObject::Create("coin", parent); });
        return assets;
    }

    static void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, eps);
        EXPECT_NEAR(actual.y, expected.y, eps);
        EXPECT_NEAR(actual.z, expected.z, eps);
    }

    engine::World world;
};
