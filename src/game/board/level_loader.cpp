/*
 * Turns level JSON into checked plain data, builds the scene layout from that data and writes it
 * back as JSON. Load and LoadFile fetch the document and hand it to Checked, which calls Parse;
 * the Read functions below it throw a FieldError at the first problem, and Parse turns that into
 * one message and an empty result. Build does no range checks of its own and relies on the readers
 * for them. It also leaves LevelController::LoadData to the caller. ToJson must keep using the
 * field names the readers know, because an unknown name is refused on the next read.
 */
#include "game/board/level_loader.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resource/json_reader.h"
#include "engine/resource/log_text.h"
#include "engine/resource/resources.h"
#include "game/board/level_controller.h"
#include "game/board/path_finder.h"
#include "game/board/tunnel_factory.h"
#include "game/board/vehicle_factory.h"
#include "game/core/configs.h"
#include "game/core/game_layers.h"

#include <cmath>
#include <set>

using nlohmann::json;

namespace {

// A problem found while reading: where it is and what is wrong.
struct FieldError {
    // The path from the root of the file to the value, such as tunnels[0].vehicles[2].color;
    // problems with the root object itself use (file).
    std::string field;
    std::string problem;
};

// The root has an empty path, so its fields get no leading dot. Join and Index together build up
// vehicles, then vehicles[3], then vehicles[3].color.
std::string Join(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}
std::string Index(const std::string& parent, size_t i) {
    return parent + "[" + std::to_string(i) + "]";
}

// Reads one JSON object, refusing keys it does not know so a misspelt field is caught
// instead of silently taking its default.
class ObjectReader {
  public:
    ObjectReader(const json& value, std::string path, std::set<std::string> known)
        : value_(value), path_(std::move(path)) {
        // The type is checked before the loop because key() on an iterator is only valid for
        // objects.
        if (!value_.is_object())
            throw FieldError{path_.empty() ? "(file)" : path_, "must be an object"};
        for (auto it = value_.begin(); it != value_.end(); ++it)
            if (!known.count(it.key()))
                throw FieldError{path_.empty() ? "(file)" : path_,
                                 "unknown field " + engine::Quoted(it.key())};
    }

    bool Has(const std::string& key) const { return value_.contains(key); }
    // The reference points into the document, so nothing is copied. A field that is present but
    // null counts as present and fails the caller's type check instead.
    const json& Get(const std::string& key) const {
        if (!value_.contains(key))
            throw FieldError{Join(path_, key), "missing"};
        return value_.at(key);
    }
    std::string Path(const std::string& key) const { return Join(path_, key); }

    float Number(const std::string& key) const { return NumberOf(Get(key), Path(key)); }
    // The fallback covers only an absent field; a present one of the wrong type or out of range
    // still throws.
    float Number(const std::string& key, float fallback) const {
        return Has(key) ? Number(key) : fallback;
    }
    int Integer(const std::string& key) const { return IntegerOf(Get(key), Path(key)); }
    bool Bool(const std::string& key, bool fallback) const {
        if (!Has(key))
            return fallback;
        const json& v = Get(key);
        if (!v.is_boolean())
            throw FieldError{Path(key), "must be true or false"};
        return v.get<bool>();
    }
    const json& Array(const std::string& key) const {
        const json& v = Get(key);
        if (!v.is_array())
            throw FieldError{Path(key), "must be an array"};
        return v;
    }
    // An array of at most `max` entries, so a file cannot make the game build without end.
    const json& Array(const std::string& key, size_t max, const char* entries) const {
        const json& v = Array(key);
        CheckCount(v, Path(key), max, entries);
        return v;
    }
    // Static, so that an array nested in another array, which has no reader of its own, can be
    // checked too.
    static void CheckCount(const json& v, const std::string& path, size_t max,
                           const char* entries) {
        if (v.size() > max)
            throw FieldError{path, "holds " + std::to_string(v.size()) + " " + entries +
                                       ", more than the " + std::to_string(max) + " allowed"};
    }

    static float NumberOf(const json& v, const std::string& path) {
        if (!v.is_number())
            throw FieldError{path, "must be a number"};
        // The value is checked as a double before it is narrowed to float. The finite test is
        // needed beside the range test because every comparison with NaN is false, so NaN would
        // pass the latter.
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kIntegerLimit)
            throw FieldError{path, "is out of range (from -" + std::to_string(kIntegerLimit) +
                                       " to " + std::to_string(kIntegerLimit) + ")"};
        return static_cast<float>(d);
    }
    static int IntegerOf(const json& v, const std::string& path) {
        // A number written with a decimal point, such as 4.0, is stored as floating point and
        // refused here.
        if (!v.is_number_integer())
            throw FieldError{path, "must be a whole number"};
        // Read as signed, a number above the signed range would wrap round to a small one.
        const bool outside = v.is_number_unsigned() ? v.get<unsigned long long>() > kIntegerLimit
                                                    : v.get<long long>() < -kIntegerLimit ||
                                                          v.get<long long>() > kIntegerLimit;
        // The range must be checked before the cast to int, which would turn 4294967300 into 4.
        if (outside)
            throw FieldError{path, "is out of range (from -" + std::to_string(kIntegerLimit) +
                                       " to " + std::to_string(kIntegerLimit) + ")"};
        return static_cast<int>(v.get<long long>());
    }
    // [a, b] or [a, b, c] of numbers, exactly `count` of them.
    static std::vector<float> Numbers(const json& v, const std::string& path, size_t count) {
        if (!v.is_array() || v.size() != count)
            throw FieldError{path, "must be an array of " + std::to_string(count) + " numbers"};
        std::vector<float> out;
        // Each entry is read under its own index, so an error names the exact number, as in
        // size[1].
        for (size_t i = 0; i < count; ++i)
            out.push_back(NumberOf(v[i], Index(path, i)));
        return out;
    }

    // Both ends are allowed, and the limit holds for NumberOf as well. A float still represents
    // every whole number in this range exactly.
    static constexpr long long kIntegerLimit = 1000000;

  private:
    // Only a reference is kept, so the document has to outlive the reader.
    const json& value_;
    std::string path_;
};

glm::vec3 Vec3(const json& v, const std::string& path) {
    auto n = ObjectReader::Numbers(v, path, 3);
    return {n[0], n[1], n[2]};
}
// The second number lands in y, but for the lot positions it means z in the world; Build moves it
// there.
glm::vec2 Vec2(const json& v, const std::string& path) {
    auto n = ObjectReader::Numbers(v, path, 2);
    return {n[0], n[1]};
}

// The bound comes from TOTAL_COLOR while the message spells the range out, so a change to one
// needs a change to the other.
int ColorId(const ObjectReader& r) {
    int c = r.Integer("color");
    if (c < 0 || c >= Configs::TOTAL_COLOR)
        throw FieldError{r.Path("color"),
                         "must be a color id from 0 to 9, got " + std::to_string(c)};
    return c;
}
// The shuffle in LevelController groups by the same four sizes, so a new size has to be added
// there as well.
int Seats(const ObjectReader& r) {
    int s = r.Integer("seats");
    if (s != 4 && s != 6 && s != 8 && s != 10)
        throw FieldError{r.Path("seats"), "must be 4, 6, 8 or 10, got " + std::to_string(s)};
    return s;
}

// Only center and size are required. The fallbacks repeat the defaults of PathFinderData and
// should be kept equal to them.
PathFinderData ReadPathFinder(const json& v, const std::string& path) {
    ObjectReader r(
        v, path, {"name", "center", "size", "rotation", "_smoothRadius", "_minPace", "waypoints"});
    PathFinderData p;
    if (r.Has("name")) {
        if (!r.Get("name").is_string())
            throw FieldError{r.Path("name"), "must be text"};
        p.name = r.Get("name").get<std::string>();
    }
    p.center = Vec3(r.Get("center"), r.Path("center"));
    p.size = Vec3(r.Get("size"), r.Path("size"));
    if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0)
        throw FieldError{r.Path("size"), "every side must be above 0"};
    p.rotation = r.Number("rotation", 0.0f);
    p.smoothRadius = r.Number("_smoothRadius", 2.0f);
    if (p.smoothRadius < 0)
        throw FieldError{r.Path("_smoothRadius"), "must not be negative"};
    p.minPace = r.Number("_minPace", 3.0f);
    if (p.minPace < 0)
        throw FieldError{r.Path("_minPace"), "must not be negative"};
    // A missing list and an empty one both mean an edge without road sections, but a section that
    // is listed needs at least one point.
    if (r.Has("waypoints")) {
        const json& sections = r.Array("waypoints", LevelLoader::kMaxSections, "road sections");
        for (size_t i = 0; i < sections.size(); ++i) {
            std::string sectionPath = Index(r.Path("waypoints"), i);
            if (!sections[i].is_array() || sections[i].empty())
                throw FieldError{sectionPath, "must be a non-empty array of points"};
            // The count is checked before the points are read, so an oversized section is refused
            // without being copied.
            ObjectReader::CheckCount(sections[i], sectionPath, LevelLoader::kMaxPoints, "points");
            std::vector<glm::vec3> points;
            for (size_t k = 0; k < sections[i].size(); ++k)
                points.push_back(Vec3(sections[i][k], Index(sectionPath, k)));
            p.waypoints.push_back(std::move(points));
        }
    }
    return p;
}

// Position, heading, color and seats must be given; only the key may be left out, which means
// there is none.
LotVehicleData ReadVehicle(const json& v, const std::string& path) {
    ObjectReader r(v, path, {"position", "heading", "color", "seats", "key"});
    LotVehicleData d;
    d.position = Vec2(r.Get("position"), r.Path("position"));
    d.heading = r.Number("heading");
    d.colorId = ColorId(r);
    d.seats = Seats(r);
    d.hasKey = r.Bool("key", false);
    return d;
}

TunnelData ReadTunnel(const json& v, const std::string& path) {
    ObjectReader r(v, path, {"position", "heading", "releaseSpot", "vehicles", "afterVehicles"});
    TunnelData t;
    t.position = Vec2(r.Get("position"), r.Path("position"));
    t.heading = r.Number("heading");
    t.releaseSpot = Vec2(r.Get("releaseSpot"), r.Path("releaseSpot"));
    const json& list = r.Array("vehicles", LevelLoader::kMaxVehicles, "vehicles");
    if (list.empty())
        throw FieldError{r.Path("vehicles"), "a tunnel must hold at least one vehicle"};
    for (size_t i = 0; i < list.size(); ++i) {
        // Each waiting vehicle gets its own reader, so unknown fields are refused inside a tunnel
        // as well. The values are listed in the field order of TunnelVehicleData, which the braces
        // depend on.
        ObjectReader vr(list[i], Index(r.Path("vehicles"), i), {"color", "seats", "key"});
        t.vehicles.push_back({ColorId(vr), Seats(vr), vr.Bool("key", false)});
    }
    // Left out, the value stays at -1 and the tunnel comes after all lot vehicles; 0 puts it
    // before the first one. A negative number in the file is refused. The upper bound is checked
    // in ReadLevel, where the number of lot vehicles is known.
    if (r.Has("afterVehicles")) {
        t.afterVehicles = r.Integer("afterVehicles");
        if (t.afterVehicles < 0)
            throw FieldError{r.Path("afterVehicles"), "must not be negative"};
    }
    return t;
}

// Later checks depend on earlier reads: the tunnels are counted on top of the lot vehicles, and
// afterVehicles is compared with their number.
LevelData ReadLevel(const json& root) {
    ObjectReader r(
        root, "",
        {"name", "notes", "_swapRange", "_enableTutorial", "pathFinders", "vehicles", "tunnels"});
    LevelData level;
    // These two are checked but not stored in LevelData, so ToJson cannot write them back.
    for (const char* text : {"name", "notes"})
        if (r.Has(text) && !r.Get(text).is_string())
            throw FieldError{text, "must be text"};
    if (r.Has("_swapRange")) {
        const json& range = r.Get("_swapRange");
        if (!range.is_array() || range.size() != 2)
            throw FieldError{"_swapRange", "must be an array of 2 whole numbers"};
        int x = ObjectReader::IntegerOf(range[0], "_swapRange[0]");
        int y = ObjectReader::IntegerOf(range[1], "_swapRange[1]");
        // Negative steps would walk the scramble backwards off the sequence.
        if (x < 0 || y < 0)
            throw FieldError{"_swapRange", "steps must not be negative"};
        // A zero, or a first step above the second, is accepted and switches the scramble off in
        // ShuffleData. Without the field the range stays 3 to 5.
        level.swapRange = {x, y};
    }
    level.enableTutorial = r.Bool("_enableTutorial", false);

    const json& finders = r.Array("pathFinders", LevelLoader::kMaxPathFinders, "lot edges");
    if (finders.empty())
        throw FieldError{"pathFinders", "a level needs at least one lot edge to drive out to"};
    for (size_t i = 0; i < finders.size(); ++i)
        level.pathFinders.push_back(ReadPathFinder(finders[i], Index("pathFinders", i)));

    // The field itself is required, but it may be an empty array when tunnels supply the vehicles.
    const json& vehicles = r.Array("vehicles", LevelLoader::kMaxVehicles, "vehicles");
    for (size_t i = 0; i < vehicles.size(); ++i)
        level.vehicles.push_back(ReadVehicle(vehicles[i], Index("vehicles", i)));
    if (r.Has("tunnels")) {
        const json& tunnels = r.Array("tunnels", LevelLoader::kMaxTunnels, "tunnels");
        for (size_t i = 0; i < tunnels.size(); ++i) {
            // Counting after each tunnel stops the reading as soon as the total passes the limit,
            // and the error names the tunnel that did it.
            level.tunnels.push_back(ReadTunnel(tunnels[i], Index("tunnels", i)));
            // Each tunnel's list is bounded on its own; the whole level is bounded here.
            if (static_cast<size_t>(level.VehicleCount()) > LevelLoader::kMaxVehicles)
                throw FieldError{Index("tunnels", i) + ".vehicles",
                                 "brings the level to " + std::to_string(level.VehicleCount()) +
                                     " vehicles, more than the " +
                                     std::to_string(LevelLoader::kMaxVehicles) + " allowed"};
        }
    }
    // Tunnel stock counts here, so a level with an empty lot and one filled tunnel passes.
    if (level.VehicleCount() == 0)
        throw FieldError{"vehicles", "a level needs at least one vehicle"};
    // A value equal to the number of lot vehicles is allowed and means after all of them.
    for (size_t i = 0; i < level.tunnels.size(); ++i)
        if (level.tunnels[i].afterVehicles > static_cast<int>(level.vehicles.size()))
            throw FieldError{Index("tunnels", i) + ".afterVehicles",
                             "is more than the level's " + std::to_string(level.vehicles.size()) +
                                 " lot vehicles"};
    return level;
}

// The file a resource path names, as the resource loader finds it (for the error line).
std::filesystem::path FileOf(const std::string& resourcePath) {
    namespace fs = std::filesystem;
    // The extension is appended to the text, not swapped in, so a dot inside the name survives.
    fs::path relative = fs::path(resourcePath + ".json");
    fs::path direct = engine::Resources::ContentRoot() / relative;
    // With an error code, a failed lookup gives false instead of throwing, and the second spelling
    // is used.
    std::error_code ec;
    if (fs::is_regular_file(direct, ec))
        return direct;
    // Only the first folder is put in lower case: Levels/Level01 becomes levels/Level01.json. This
    // path is returned without checking that it exists, since it only serves the error line.
    std::string text = relative.string();
    if (auto slash = text.find('/'); slash != std::string::npos)
        for (size_t i = 0; i < slash; ++i)
            text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return engine::Resources::ContentRoot() / text;
}

// Both ways of loading end here, so a bad level is logged in one form, together with its file.
std::optional<LevelData> Checked(const json& root, const std::string& file) {
    std::string error;
    std::optional<LevelData> level = LevelLoader::Parse(root, error);
    if (!level)
        engine::Log::Error("Level file {}: {}", engine::Printable(file), error);
    return level;
}

json Pair(glm::vec2 v) { return json::array({v.x, v.y}); }
json Triple(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

// FieldError does not derive from std::exception, so a handler for that type would not stop it and
// it is caught here. The message then reads like vehicles[3].color: must be a color id from 0 to
// 9, got 12.
std::optional<LevelData> LevelLoader::Parse(const json& root, std::string& error) {
    try {
        return engine::JsonReader::Guard([&] { return std::optional<LevelData>(ReadLevel(root)); },
                                         error);
    } catch (const FieldError& e) {
        error = e.field + ": " + e.problem;
        return std::nullopt;
    }
}

std::optional<LevelData> LevelLoader::Load(const std::string& resourcePath) {
    std::optional<json> root = engine::Resources::LoadJson(resourcePath);
    if (!root)
        return std::nullopt;  // the resource loader has said why
    return Checked(*root, FileOf(resourcePath).string());
}

// Takes a real file path rather than a resource path, limits the file's size, and logs a failed
// read itself.
std::optional<LevelData> LevelLoader::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<json> root = engine::JsonReader::ReadFile(file, error, kMaxFileBytes);
    if (!root) {
        engine::Log::Error("Level file {}: {}", engine::Printable(file.string()), error);
        return std::nullopt;
    }
    return Checked(*root, file.string());
}

// Loading comes first, so a bad file returns null before any object is created. The root is named
// after the last part of the path: levels/Level01 gives Level01.
engine::GameObject* LevelLoader::Instantiate(const std::string& resourcePath) {
    std::optional<LevelData> level = Load(resourcePath);
    if (!level)
        return nullptr;
    engine::GameObject* root = Build(*level);
    root->SetName(std::filesystem::path(resourcePath).filename().string());
    return root;
}

json LevelLoader::ToJson(const LevelData& level) {
    json root;
    root["_swapRange"] = json::array({level.swapRange.x, level.swapRange.y});
    root["_enableTutorial"] = level.enableTutorial;
    // Started as an explicit array because a default json value is null: an empty list would be
    // written as null, which the reader refuses. The same goes for the other lists below.
    json finders = json::array();
    for (const PathFinderData& p : level.pathFinders) {
        json f;
        f["name"] = p.name;
        f["center"] = Triple(p.center);
        f["size"] = Triple(p.size);
        f["rotation"] = p.rotation;
        f["_smoothRadius"] = p.smoothRadius;
        f["_minPace"] = p.minPace;
        json sections = json::array();
        for (const auto& section : p.waypoints) {
            json points = json::array();
            for (const glm::vec3& point : section)
                points.push_back(Triple(point));
            sections.push_back(points);
        }
        f["waypoints"] = sections;
        finders.push_back(f);
    }
    root["pathFinders"] = finders;
    json vehicles = json::array();
    for (const LotVehicleData& v : level.vehicles) {
        // A braced list of pairs that each begin with text becomes a JSON object, not an array.
        json o{{"position", Pair(v.position)},
               {"heading", v.heading},
               {"color", v.colorId},
               {"seats", v.seats}};
        // Written only when true, since a missing key reads back as false.
        if (v.hasKey)
            o["key"] = true;
        vehicles.push_back(o);
    }
    root["vehicles"] = vehicles;
    json tunnels = json::array();
    for (const TunnelData& t : level.tunnels) {
        json inside = json::array();
        for (const TunnelVehicleData& v : t.vehicles) {
            json o{{"color", v.colorId}, {"seats", v.seats}};
            if (v.hasKey)
                o["key"] = true;
            inside.push_back(o);
        }
        json o{{"position", Pair(t.position)},
               {"heading", t.heading},
               {"releaseSpot", Pair(t.releaseSpot)},
               {"vehicles", inside}};
        // The value -1 has to be left out, because ReadTunnel refuses negative numbers; its
        // absence reads back as -1.
        if (t.afterVehicles >= 0)
            o["afterVehicles"] = t.afterVehicles;
        tunnels.push_back(o);
    }
    if (!tunnels.empty())
        root["tunnels"] = tunnels;
    return root;
}

// The root gets three children: the vehicle container, the plane and the lot edges. Vehicles and
// tunnels must be direct children of the container, because LoadData looks no deeper.
engine::GameObject* LevelLoader::Build(const LevelData& level, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Level", parent);
    engine::GameObject* container =
        engine::GameObject::Create(VEHICLE_CONTAINER, &root->Transform());
    engine::Transform* lot = &container->Transform();

    // The lot's ground as the layout was drawn; only an authoring aid, hidden at load.
    engine::GameObject* plane = engine::GameObject::Create(PLANE, &root->Transform());
    auto* planeRenderer = plane->AddComponent<engine::MeshRenderer>();
    planeRenderer->SetMesh("box", {glm::vec3(0.0f), glm::vec3(0.5f)});
    plane->Transform().SetLocalScale({16.0f, 0.02f, 18.0f});
    plane->Transform().SetLocalPosition({0.0f, -0.01f, -6.0f});

    engine::GameObject* edges = engine::GameObject::Create(PATH_FINDERS, &root->Transform());
    for (const PathFinderData& p : level.pathFinders) {
        engine::GameObject* edge =
            engine::GameObject::Create(p.name.empty() ? "Edge" : p.name, &edges->Transform());
        edge->SetLayer(GameLayers::DEFAULT);
        // Center and yaw go on the edge's transform, so the collider is given only its size. They
        // are set before the road points are created below, because moving the edge afterwards
        // would carry those points along.
        edge->Transform().SetLocalPosition(p.center);
        edge->Transform().SetLocalEulerAngles({0.0f, p.rotation, 0.0f});
        edge->AddComponent<engine::BoxCollider>(p.size);
        auto* finder = edge->AddComponent<PathFinder>();
        finder->SetSmoothRadius(p.smoothRadius);
        finder->SetMinPace(p.minPace);
        std::vector<Waypoint> sections;
        for (size_t s = 0; s < p.waypoints.size(); ++s) {
            engine::GameObject* holder =
                engine::GameObject::Create("Waypoint" + std::to_string(s), &edge->Transform());
            Waypoint section;
            for (size_t k = 0; k < p.waypoints[s].size(); ++k) {
                engine::GameObject* point =
                    engine::GameObject::Create("Pos" + std::to_string(k), &holder->Transform());
                // Road points are given in the level's space, not the edge's, so each is converted
                // to a world position. For an unturned edge centered at x = 5, a point at x = 1
                // used as a local position would end up at x = 6.
                point->Transform().SetPosition(root->Transform().TransformPoint(p.waypoints[s][k]));
                section.Pos.emplace_back(point);
            }
            sections.push_back(std::move(section));
        }
        finder->SetWaypoints(std::move(sections));
    }

    // Creation order becomes sibling order, and with it the vehicle list and the passenger order.
    // With three lot vehicles and a tunnel after 1 of them, the children are vehicle 0, the
    // tunnel, vehicle 1 and vehicle 2.
    for (auto [isTunnel, i] : level.ContainerOrder()) {
        if (!isTunnel) {
            const LotVehicleData& v = level.vehicles[i];
            VehicleFactory::Build(lot, v.colorId, v.seats, {v.position.x, 0.0f, v.position.y},
                                  v.heading, v.hasKey);
            continue;
        }
        const TunnelData& t = level.tunnels[i];
        // The file order is kept, since it is the order in which the tunnel releases its vehicles.
        std::vector<VehicleData> inside;
        for (const TunnelVehicleData& v : t.vehicles)
            inside.push_back({v.colorId, v.seats, v.hasKey});
        TunnelFactory::Build(lot, {t.position.x, 0.0f, t.position.y}, t.heading,
                             {t.releaseSpot.x, 0.0f, t.releaseSpot.y}, inside);
    }

    // Setup only stores what it is given, so the vehicle list and the passenger sequence stay
    // empty until LoadData is called.
    auto* controller = root->AddComponent<LevelController>();
    controller->Setup(container, plane, level.swapRange, level.enableTutorial);
    return root;
}
