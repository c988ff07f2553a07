#pragma once
// Reads a level file into LevelData, refusing a malformed one with a single error line that
// names the file, the field and the problem, and builds the layout object the game controller
// plays: a root carrying LevelController, its `_vehicleContainer` (vehicles, then tunnels, in
// file order), the `_plane` authoring aid and the lot-edge colliders with their PathFinder.
#include "game/board/level_data.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class LevelLoader {
  public:
    // "Levels/Level07" -> content/levels/Level07.json, checked and built at the origin.
    // nullptr (and one error line) when the file is missing or malformed.
    static engine::GameObject* Instantiate(const std::string& resourcePath);

    // Loads and checks a level by resource path; empty (and one error line) on failure.
    static std::optional<LevelData> Load(const std::string& resourcePath);
    // The same for a file given by its own path (tools, tests).
    static std::optional<LevelData> LoadFile(const std::filesystem::path& file);

    // Checks a parsed file. On failure answers empty and sets error to "<field>: <problem>"
    // (the field as a path such as "vehicles[3].seats"); logs nothing.
    static std::optional<LevelData> Parse(const nlohmann::json& json, std::string& error);

    // The file form of a level (what Parse reads back unchanged).
    static nlohmann::json ToJson(const LevelData& level);

    // Builds the layout object under parent (nullptr: a root of the active scene).
    static engine::GameObject* Build(const LevelData& level, engine::Transform* parent = nullptr);

    // What a level file may hold, well above the largest designed level (31 lot vehicles and
    // 10 in tunnels): a file past these is refused before anything is built from it.
    static constexpr size_t kMaxVehicles = 400;  // lot and tunnels together
    static constexpr size_t kMaxTunnels = 40;
    static constexpr size_t kMaxPathFinders = 32;
    static constexpr size_t kMaxSections = 64;  // road sections per lot edge
    static constexpr size_t kMaxPoints = 256;   // points per road section
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // Names of the objects the layout is made of.
    static inline const char* VEHICLE_CONTAINER = "VehicleContainer";
    static inline const char* PLANE = "Plane";
    static inline const char* PATH_FINDERS = "PathFinders";
};
