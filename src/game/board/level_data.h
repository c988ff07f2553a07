#pragma once
// A level as its file describes it (content/levels/LevelNN.json, format in
// content/levels/README.md): plain values, read and checked by LevelLoader, built into the
// layout object by LevelLoader::Build, and written back by the level tools.
#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

// A collider bounding the lot, with the roads from that edge towards the slots.
struct PathFinderData {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float rotation = 0.0f;  // yaw, degrees
    float smoothRadius = 2.0f;
    float minPace = 3.0f;
    // Road sections, each a list of points in driving order.
    std::vector<std::vector<glm::vec3>> waypoints;
};

// A vehicle parked on the lot.
struct LotVehicleData {
    glm::vec2 position{0.0f};  // x, z
    float heading = 0.0f;      // yaw, degrees; 0 faces +z (towards the slots)
    int colorId = 0;
    int seats = 4;
    bool hasKey = false;
};

// One vehicle waiting inside a tunnel.
struct TunnelVehicleData {
    int colorId = 0;
    int seats = 4;
    bool hasKey = false;
};

struct TunnelData {
    glm::vec2 position{0.0f};                 // the mouth, x, z
    float heading = 0.0f;                     // the way vehicles come out
    glm::vec2 releaseSpot{0.0f};              // where each released vehicle stands, x, z
    std::vector<TunnelVehicleData> vehicles;  // release order
    // Where the tunnel's stock joins the level's vehicle list (and so the passenger order):
    // after this many lot vehicles. -1: after all of them.
    int afterVehicles = -1;
};

struct LevelData {
    glm::ivec2 swapRange{3, 5};
    bool enableTutorial = false;
    std::vector<PathFinderData> pathFinders;
    // The container's children are the vehicles in file order, each tunnel slotted in after
    // its afterVehicles lot vehicles (see ContainerOrder).
    std::vector<LotVehicleData> vehicles;
    std::vector<TunnelData> tunnels;

    // The container's children in sibling order: {false, i} is vehicles[i], {true, i} is
    // tunnels[i]. Tunnels placed after the same vehicle keep their file order.
    std::vector<std::pair<bool, int>> ContainerOrder() const {
        std::vector<std::pair<bool, int>> order;
        const int lot = static_cast<int>(vehicles.size());
        for (int k = 0; k <= lot; ++k) {
            for (int t = 0; t < static_cast<int>(tunnels.size()); ++t) {
                int after = tunnels[t].afterVehicles;
                if (after < 0 || after > lot)
                    after = lot;
                if (after == k)
                    order.push_back({true, t});
            }
            if (k < lot)
                order.push_back({false, k});
        }
        return order;
    }

    int VehicleCount() const {
        int n = static_cast<int>(vehicles.size());
        for (const auto& t : tunnels)
            n += static_cast<int>(t.vehicles.size());
        return n;
    }
    int PassengerCount() const {
        int n = 0;
        for (const auto& v : vehicles)
            n += v.seats;
        for (const auto& t : tunnels)
            for (const auto& v : t.vehicles)
                n += v.seats;
        return n;
    }
};
