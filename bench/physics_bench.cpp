// Cost of the board's physics queries on a full lot: 60 car-sized boxes in a 6x10 grid.
// A tap ray-casts into the lot, and a tapped car box-casts ahead of itself (through its own
// collider, which the cast must skip) before it may leave.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

#include <vector>

namespace {

using namespace engine;

constexpr glm::vec3 kCarSize{1.5f, 1.0f, 3.0f};

struct Lot {
    Lot() {
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 6; ++col) {
                auto* o = GameObject::Create("car");
                o->SetLayer(9);
                o->Transform().SetPosition({(col - 2.5f) * 2.2f, 0.0f, (row - 4.5f) * 4.0f});
                cars.push_back(o->AddComponent<BoxCollider>(kCarSize, glm::vec3(0, 0.5f, 0)));
            }
        world.Get<PhysicsWorld>();
        RaycastHit warm;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, warm);  // first sync builds the Bullet world
    }
    World world;
    std::vector<BoxCollider*> cars;
    const uint32_t mask = Layers::Bit(9);
};

void BM_RaycastTapIntoLot(benchmark::State& state) {
    Lot lot;
    // Straight down from above the lot onto a car in the middle, as a tap would.
    glm::vec3 origin{-1.1f, 30.0f, -20.0f};
    glm::vec3 dir = glm::normalize(glm::vec3(-1.1f, 0.5f, 2.0f) - origin);
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast(origin, dir, hit, 1000, lot.mask));
    if (!Physics::Raycast(origin, dir, hit, 1000, lot.mask))
        state.SkipWithError("ray missed");
}

void BM_BoxCastBlocked(benchmark::State& state) {
    Lot lot;
    BoxCollider* car = lot.cars[2 * 6 + 2];
    glm::vec3 center = car->Transform().Position() + glm::vec3(0, 0.5f, 0);
    glm::quat rot = car->WorldRotation();
    glm::vec3 forward = car->Transform().Forward();
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::BoxCast(center, kCarSize * 0.5f, forward, hit, rot, 1000, lot.mask));
    if (!Physics::BoxCast(center, kCarSize * 0.5f, forward, hit, rot, 1000, lot.mask) ||
        hit.collider != lot.cars[3 * 6 + 2])
        state.SkipWithError("box cast did not meet the car ahead");
}

void BM_BoxCastClearWay(benchmark::State& state) {
    Lot lot;
    BoxCollider* car = lot.cars[9 * 6 + 3];  // front row: nothing ahead
    glm::vec3 center = car->Transform().Position() + glm::vec3(0, 0.5f, 0);
    glm::quat rot = car->WorldRotation();
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::BoxCast(center, kCarSize * 0.5f, {0, 0, 1}, hit, rot, 1000, lot.mask));
    if (Physics::BoxCast(center, kCarSize * 0.5f, {0, 0, 1}, hit, rot, 1000, lot.mask))
        state.SkipWithError("front-row car was blocked");
}

void BM_BoxCastAfterACarMoved(benchmark::State& state) {
    // One car moves between casts (a car driving off): the query re-places it first.
    Lot lot;
    BoxCollider* mover = lot.cars[0];
    BoxCollider* car = lot.cars[2 * 6 + 2];
    glm::vec3 center = car->Transform().Position() + glm::vec3(0, 0.5f, 0);
    RaycastHit hit;
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        mover->Transform().SetPosition({-20.0f + x, 0, -18});
        benchmark::DoNotOptimize(Physics::BoxCast(center, kCarSize * 0.5f, {0, 0, 1}, hit,
                                                  glm::quat(1, 0, 0, 0), 1000, lot.mask));
    }
}

void BM_OverlapBoxAtTunnelMouth(benchmark::State& state) {
    Lot lot;
    glm::vec3 spot = lot.cars[4 * 6 + 1]->Transform().Position() + glm::vec3(0, 0.5f, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::OverlapBox(spot, {0.5f, 0.25f, 1.625f}, glm::quat(1, 0, 0, 0), lot.mask));
}

}  // namespace

BENCHMARK(BM_RaycastTapIntoLot);
BENCHMARK(BM_BoxCastBlocked);
BENCHMARK(BM_BoxCastClearWay);
BENCHMARK(BM_BoxCastAfterACarMoved);
BENCHMARK(BM_OverlapBoxAtTunnelMouth);
