/*
 * Turns a mesh name into triangles and works out the matrix that fits a finished mesh into a
 * renderer's bounds. Build looks in a process-wide table of registered recipes first, then tries
 * the built-in names, parsing any number after the colon, and hands the work to the shapes
 * functions. A registered mesh is built on registration and moved out to the first caller of
 * Build, while its bounds stay in the table. FitBounds touches no shared state and needs only the
 * two boxes.
 */
#include "engine/render/mesh_library.h"

#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace engine {

namespace {
// Build refuses seat counts above this, while VehicleSize clamps them: "vehicle:31" yields no
// mesh, yet VehicleSize(31) gives the size for 30.
constexpr int kMaxSeats = 30;
// An axis under this share of the mesh's largest extent counts as its thickness.
constexpr float kThinShare = 0.15f;

// The number after "prefix:", or nullopt when the name is not "prefix:<digits>".
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is not a digit, so the end check rejects "4x";
    // ec catches an empty or overflowing number, and the sign test catches "-3", which parses.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> GroundTheme(std::string_view name) {
    // A number above 2 ends the search here, whereas "ground:snow" fails to parse and goes on to
    // the word comparisons.
    if (auto n = NumberAfter(name, "ground:"))
        return *n <= 2 ? n : std::nullopt;
    if (name == "ground:meadow")
        return 0;
    if (name == "ground:snow")
        return 1;
    if (name == "ground:desert")
        return 2;
    return std::nullopt;
}

// A registered mesh: how to build it, its bounds, and the mesh itself until it is handed over.
struct Recipe {
    std::function<MeshData()> build;
    Bounds bounds;
    // Holds the mesh only between Register and the first Build; empty afterwards, which is what
    // sends later calls to the build function.
    std::optional<MeshData> built;
};

// A function-local static is constructed on first use, so registering during static initialization
// works too. The transparent std::less<> lets find take a string_view without making a string.
std::map<std::string, Recipe, std::less<>>& Registered() {
    static std::map<std::string, Recipe, std::less<>> meshes;
    return meshes;
}

// All three extents must be zero or less: a flat box with only y at zero still counts as bounds.
bool IsEmpty(const Bounds& b) {
    return b.extents.x <= 0.0f && b.extents.y <= 0.0f && b.extents.z <= 0.0f;
}
}  // namespace

glm::vec3 MeshLibrary::VehicleSize(int seats) {
    float s = static_cast<float>(std::clamp(seats, 1, kMaxSeats));
    return {0.8f + 0.05f * s, 0.9f, 0.8f + 0.3f * s};
}

void MeshLibrary::Register(const std::string& name, std::function<MeshData()> build) {
    Recipe recipe;
    recipe.built = build();
    // Copied out now because the mesh itself leaves the table on the first Build. The table is
    // written last, so if build throws, an earlier recipe under this name stays.
    recipe.bounds = recipe.built->bounds;
    recipe.build = std::move(build);
    Registered()[name] = std::move(recipe);
}

bool MeshLibrary::IsRegistered(const std::string& name) { return Registered().count(name) > 0; }

std::optional<MeshData> MeshLibrary::Build(std::string_view name, const Bounds& localBounds) {
    if (auto it = Registered().find(name); it != Registered().end()) {
        Recipe& recipe = it->second;
        if (!recipe.built)
            return recipe.build();
        std::optional<MeshData> mesh = std::move(recipe.built);
        // Moving from an optional leaves it engaged, so without this reset the next call would
        // hand out the moved-from mesh instead of rebuilding.
        recipe.built.reset();
        return mesh;
    }
    if (auto seats = NumberAfter(name, "vehicle:"); seats && *seats >= 1 && *seats <= kMaxSeats)
        return shapes::VehicleBody(*seats);
    if (auto seats = NumberAfter(name, "roof:"); seats && *seats >= 1 && *seats <= kMaxSeats)
        return shapes::VehicleRoof(*seats);
    if (auto face = NumberAfter(name, "emoji:"))
        return shapes::Emoji(*face);
    if (auto shape = NumberAfter(name, "emblem:"))
        return shapes::Emblem(*shape);
    if (auto theme = GroundTheme(name)) {
        Bounds lot = localBounds;
        if (IsEmpty(lot))
            lot = Bounds{{0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 8.0f}};
        return shapes::Ground(*theme, lot);
    }
    if (name == "arrow")
        return shapes::Arrow();
    if (name == "passenger")
        return shapes::Passenger();
    if (name == "slot")
        return shapes::Slot(false);
    if (name == "slot_vip")
        return shapes::Slot(true);
    if (name == "park")
        return shapes::ParkSign();
    if (name == "lock")
        return shapes::Lock();
    if (name == "tunnel")
        return shapes::Tunnel();
    if (name == "barrier")
        return shapes::Barrier();
    if (name == "portal")
        return shapes::Portal();
    if (name == "key")
        return shapes::Key();
    if (name == "coin")
        return shapes::Coin();
    if (name == "box")
        return shapes::UnitBox();
    if (name == "disc")
        return shapes::Disc();
    if (name == "sign")
        return shapes::RoadSign();
    if (auto theme = NumberAfter(name, "decor:"); theme && *theme <= 2)
        return shapes::Decor(*theme);
    return std::nullopt;
}

bool MeshLibrary::BuiltForBounds(std::string_view name) { return GroundTheme(name).has_value(); }

std::optional<Bounds> MeshLibrary::NaturalBounds(std::string_view name) {
    // Answering from the stored bounds keeps this query from using up the mesh waiting for Build.
    // Other names are built in full just to read their box.
    if (auto it = Registered().find(name); it != Registered().end())
        return it->second.bounds;
    std::optional<MeshData> mesh = Build(name);
    if (!mesh)
        return std::nullopt;
    return mesh->bounds;
}

glm::mat4 FitBounds(const Bounds& natural, const Bounds& local) {
    if (IsEmpty(local))
        return glm::mat4(1.0f);
    // Each axis is stretched to fill the bounds, except an axis along which the mesh is thin
    // (a coin's or a bay's thickness) or the bounds are flat: that one takes the average
    // stretch of the others, so a thin thing keeps its proportions instead of swelling into a
    // block or vanishing.
    const float largest = std::max({natural.extents.x, natural.extents.y, natural.extents.z});
    float ratio[3];
    bool thin[3];
    float sum = 0.0f;
    int counted = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float n = natural.extents[axis], l = local.extents[axis];
        // The two tiny limits also guard the division below and keep a flat target from scaling
        // the axis to zero.
        thin[axis] = n < kThinShare * largest || n <= 1e-5f || l <= 1e-5f;
        ratio[axis] = thin[axis] ? 1.0f : l / n;
        if (!thin[axis]) {
            sum += ratio[axis];
            ++counted;
        }
    }
    // For natural extents (2, 2, 0.2) and local (4, 6, 1), z is thin because 0.2 < 0.15 * 2; x and
    // y stretch by 2 and 3, so z takes 2.5 and ends at 0.5, not 1. With no axis counted the scale
    // stays 1.
    const float shared = counted > 0 ? sum / counted : 1.0f;
    glm::mat4 m(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float s = thin[axis] ? shared : ratio[axis];
        m[axis][axis] = s;
        // Column 3 is the translation. Taking off the scaled natural center makes the two centers
        // coincide, even on a thin axis that does not fill its bounds.
        m[3][axis] = local.center[axis] - s * natural.center[axis];
    }
    return m;
}

}  // namespace engine
