// Every vehicle of every level, driven along the way it would take to every slot, stays wholly
// inside the picture on a phone's 9:16 screen and on a tablet's 3:4; so does its way back out of
// the slot until it turns onto the road's exit. The ways are walked on paper: staging point and
// route as the game makes them, the body turned along the route as the path tween turns it.
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "game/app/board_session.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/path_finder.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/board/vehicle_factory.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/scenes/gameplay_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Departure {
    std::string who;
    glm::vec3 position;
    glm::vec3 forward;
    int seats;
};

// The vehicles on the lot, and each tunnel's stock as it comes out onto the release spot.
std::vector<Departure> Departures(BoardSession& s) {
    std::vector<Departure> out;
    const std::vector<Vehicle*> vehicles = s.Vehicles();
    for (size_t i = 0; i < vehicles.size(); ++i) {
        Vehicle* v = vehicles[i];
        if (v->Transform().Parent() &&
            v->Transform().Parent()->GameObject()->GetComponent<Tunnel>())
            continue;
        out.push_back({fmt::format("vehicle {}", i), v->Transform().Position(),
                       v->Transform().Forward(), v->TotalSeats()});
    }
    int t = 0;
    for (Tunnel* tunnel : s.World().FindObjectsOfType<Tunnel>()) {
        for (Vehicle* v : tunnel->ListVehicle())
            out.push_back({fmt::format("tunnel {} stock", t),
                           tunnel->VehicleTargert()->Transform().Position(),
                           tunnel->Transform().Forward(), v->TotalSeats()});
        ++t;
    }
    return out;
}

// Where the body reaches out of the picture, standing at center facing heading; or empty.
std::string OutOfPicture(BoardSession& s, glm::vec3 center, glm::vec3 heading, int seats) {
    const glm::vec3 size = VehicleFactory::BodySize(seats);
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-5f)
        return {};
    const glm::vec3 f = glm::normalize(heading);
    const glm::vec3 r(f.z, 0.0f, -f.x);
    const float w = static_cast<float>(s.World().ScreenWidth());
    const float h = static_cast<float>(s.World().ScreenHeight());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p = center + r * (size.x * ((corner & 1) ? 0.5f : -0.5f)) +
                            f * (size.z * ((corner & 2) ? 0.5f : -0.5f)) +
                            glm::vec3(0.0f, (corner & 4) ? size.y : 0.0f, 0.0f);
        const glm::vec2 at = s.ScreenPointOf(p);
        if (at.x < 0 || at.y < 0 || at.x > w || at.y > h)
            return fmt::format("reaches ({:.2f}, {:.2f})", p.x, p.z);
    }
    return {};
}

// Walks a polyline from start in short steps, the body facing the way it goes (or, backing out,
// the other way: the same box).
std::string WalkOut(BoardSession& s, glm::vec3 start, const std::vector<glm::vec3>& path,
                    int seats) {
    glm::vec3 from = start;
    for (const glm::vec3& to : path) {
        const glm::vec3 leg = to - from;
        const int steps = std::max(1, static_cast<int>(glm::length(leg) / 0.1f));
        for (int i = 1; i <= steps; ++i) {
            std::string fault =
                OutOfPicture(s, from + leg * (static_cast<float>(i) / steps), leg, seats);
            if (!fault.empty())
                return fault;
        }
        from = to;
    }
    return {};
}

std::string FirstFault(BoardSession& s) {
    std::vector<BoardingSlot*> slots = s.Game()->BoardingSlots();
    slots.push_back(s.Game()->VipSlot());
    for (const Departure& d : Departures(s)) {
        PathFinder* finder = nullptr;
        glm::vec3 staging(0.0f);
        // The way out once everything in front has gone: the first edge of the lot ahead.
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(d.position, d.forward))
            if ((finder = hit.collider->GameObject()->GetComponent<PathFinder>())) {
                staging = hit.point;
                break;
            }
        if (!finder)
            return d.who + " has no edge of the lot ahead";
        for (size_t i = 0; i < slots.size(); ++i) {
            BoardingSlot* slot = slots[i];
            const glm::vec3 bay = slot->Transform().Position();
            const glm::vec3 entry = slot->EntryPos();
            std::string where = d.who + " to slot " + std::to_string(i);
            // The VIP bay is reached through the portal, never by road.
            if (!slot->IsVip()) {
                std::string fault = WalkOut(
                    s, d.position, finder->GeneratePath(d.position, staging, entry, bay), d.seats);
                if (!fault.empty())
                    return where + " " + fault;
            }
            const glm::vec3 parked =
                engine::Transform::EulerToQuat(Configs::DEF_BOARD_ANGLE) * glm::vec3(0, 0, 1);
            std::string fault = OutOfPicture(s, bay, parked, d.seats);
            if (fault.empty())
                fault = WalkOut(s, bay,
                                Utils::SmoothCorner({bay, entry, {entry.x - 3.0f, 0.0f, entry.z}}),
                                d.seats);
            if (!fault.empty())
                return where + ", parked or backing out, " + fault;
        }
    }
    return {};
}

TEST(LevelPathsTest, EveryVehicleStaysInThePictureOnItsWayToEverySlot) {
    const struct {
        const char* name;
        int width, height;
    } screens[] = {{"9:16", 540, 960}, {"3:4", 768, 1024}};
    for (int n = 1; n <= Configs::TOTAL_LEVEL; ++n) {
        BoardSession session;
        // The layout only: its vehicles stand where they were put from the first frame.
        UserData::SetCurrentLevel(n);
        ASSERT_TRUE(session.World().Scenes().LoadScene(GameplayScene::BUILD_INDEX));
        ASSERT_TRUE(session.RunUntil([&] { return session.Level() != nullptr; }, 2.0));
        for (const auto& screen : screens) {
            SCOPED_TRACE(fmt::format("level {} on {}", n, screen.name));
            session.World().SetScreenSize(screen.width, screen.height);
            EXPECT_EQ(FirstFault(session), "");
        }
    }
}

}  // namespace
