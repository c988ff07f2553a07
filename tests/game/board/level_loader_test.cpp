/*
 * Pins down how level JSON becomes a LevelData and then a scene layout, and how bad input is
 * turned away. The tests start from one good level and change it a field at a time. The parse
 * tests hand JSON straight to LevelLoader::Parse and read the result or the error text. The file
 * tests go the longer way: they write a level under a temporary content root, call Instantiate,
 * then look at the built objects or the logged errors. The last test works on a bare LevelData and
 * checks only the order of the lot's children.
 */
#include "game/board/level_loader.h"

#include "board_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/resource/resources.h"
#include "game/board/level_controller.h"
#include "game/board/path_finder.h"
#include "game/board/tunnel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// A small level that uses every field.
json GoodLevel() {
    // The second lot edge leaves out its name, rotation, smoothing, pace and waypoints, so it
    // shows the defaults. Several tests hard-code counts taken from here, such as two lot vehicles
    // plus two in the tunnel, so a change to this level must be carried over to them.
    return json::parse(R"({
      "name": "test",
      "_swapRange": [2, 4],
      "_enableTutorial": true,
      "pathFinders": [
        {"name": "Top", "center": [0, 0.5, 3.5], "size": [17, 1, 1], "rotation": 0,
         "_smoothRadius": 1.5, "_minPace": 2.5,
         "waypoints": [[[-8, 0, 5], [0, 0, 5]], [[8, 0, 5]]]},
        {"center": [9, 0.5, -6], "size": [1, 1, 20]}
      ],
      "vehicles": [
        {"position": [0, -4], "heading": 0, "color": 3, "seats": 4},
        {"position": [3, -4], "heading": 90, "color": 9, "seats": 10, "key": true}
      ],
      "tunnels": [
        {"position": [-5, -10], "heading": 0, "releaseSpot": [-5, -7.5], "afterVehicles": 1,
         "vehicles": [{"color": 1, "seats": 6}, {"color": 2, "seats": 8, "key": true}]}
      ]
    })");
}

// The good level with one change at a JSON pointer (null value: the field removed).
json With(const std::string& pointer, json value) {
    json level = GoodLevel();
    // For "/vehicles/1/seats" the parent pointer is "/vehicles/1" and the last part is "seats".
    // Removal erases by key, so the parent must be an object, not an array. Because null means
    // removal, this helper cannot put a literal null into a field.
    json::json_pointer p(pointer);
    if (value.is_null())
        level[p.parent_pointer()].erase(p.back());
    else
        level[p] = std::move(value);
    // A path whose last key does not exist yet is created by the assignment, which is how the
    // unknown-field cases add "colour" or "wheels".
    return level;
}

TEST(LevelLoaderParseTest, AGoodFileReadsEveryFieldAndWritesBackTheSame) {
    std::string error;
    std::optional<LevelData> level = LevelLoader::Parse(GoodLevel(), error);
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->swapRange, glm::ivec2(2, 4));
    EXPECT_TRUE(level->enableTutorial);
    ASSERT_EQ(level->pathFinders.size(), 2u);
    EXPECT_EQ(level->pathFinders[0].smoothRadius, 1.5f);
    EXPECT_EQ(level->pathFinders[0].waypoints.size(), 2u);
    EXPECT_EQ(level->pathFinders[1].smoothRadius, 2.0f);  // defaults
    EXPECT_EQ(level->pathFinders[1].minPace, 3.0f);
    ASSERT_EQ(level->vehicles.size(), 2u);
    EXPECT_TRUE(level->vehicles[1].hasKey);
    EXPECT_EQ(level->vehicles[1].heading, 90.0f);
    ASSERT_EQ(level->tunnels.size(), 1u);
    EXPECT_EQ(level->tunnels[0].vehicles[1].seats, 8);
    // Both totals take in the tunnel's stock as well as the lot: 2 + 2 vehicles, and one passenger
    // per seat.
    EXPECT_EQ(level->VehicleCount(), 4);
    EXPECT_EQ(level->PassengerCount(), 4 + 10 + 6 + 8);

    // Parsing the written form again shows that ToJson emits only fields and values Parse accepts.
    // The two written forms are compared with each other, not with the input, which leaves
    // optional fields out.
    std::optional<LevelData> again = LevelLoader::Parse(LevelLoader::ToJson(*level), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(LevelLoader::ToJson(*again), LevelLoader::ToJson(*level));
}

// The keys are erased directly because With makes one change per call, each time on a fresh good
// level.
TEST(LevelLoaderParseTest, DefaultsForTheOptionalFields) {
    json level = GoodLevel();
    level.erase("_swapRange");
    level.erase("_enableTutorial");
    level.erase("tunnels");
    std::string error;
    std::optional<LevelData> data = LevelLoader::Parse(level, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->swapRange, glm::ivec2(3, 5));
    EXPECT_FALSE(data->enableTutorial);
    EXPECT_TRUE(data->tunnels.empty());
}

// Each row breaks one rule and gives the start of the message it must produce. Some numbers are
// picked for what narrowing would do to them: 4294967297 is 2^32 + 1, so cut to 32 bits it would
// become 1, a valid color id. The range check therefore has to come before any conversion to int.
TEST(LevelLoaderParseTest, MalformedFilesNameTheFieldAndTheProblem) {
    const struct {
        json level;
        const char* error;
    } cases[] = {
        {json::array(), "(file): must be an object"},
        {With("/pathFinders", nullptr), "pathFinders: missing"},
        {With("/pathFinders", json::array()), "pathFinders: a level needs at least one lot edge"},
        {With("/vehicles", nullptr), "vehicles: missing"},
        {With("/vehicles", json::object()), "vehicles: must be an array"},
        {[] {
             // Both sources of vehicles have to go: with the tunnel kept, the level would still
             // hold its two stocked vehicles.
             json l = With("/vehicles", json::array());
             l.erase("tunnels");
             return l;
         }(),
         "vehicles: a level needs at least one vehicle"},
        {With("/colour", 3), "(file): unknown field \"colour\""},
        {With("/_swapRange", json::array({3})), "_swapRange: must be an array of 2 whole numbers"},
        {With("/_swapRange", json::array({3, 5.5})), "_swapRange[1]: must be a whole number"},
        {With("/_swapRange", json::array({-1, 5})), "_swapRange: steps must not be negative"},
        {With("/_enableTutorial", 1), "_enableTutorial: must be true or false"},
        {With("/vehicles/0/color", 10),
         "vehicles[0].color: must be a color id from 0 to 9, got 10"},
        {With("/vehicles/0/color", -1), "vehicles[0].color: must be a color id from 0 to 9"},
        {With("/vehicles/0/color", "red"), "vehicles[0].color: must be a whole number"},
        {With("/vehicles/1/seats", 5), "vehicles[1].seats: must be 4, 6, 8 or 10, got 5"},
        {With("/vehicles/1/seats", nullptr), "vehicles[1].seats: missing"},
        {With("/vehicles/0/position", json::array({1, 2, 3})),
         "vehicles[0].position: must be an array of 2 numbers"},
        {With("/vehicles/0/position", json::array({1, "2"})),
         "vehicles[0].position[1]: must be a number"},
        {With("/vehicles/0/heading", nullptr), "vehicles[0].heading: missing"},
        {With("/vehicles/0/heading", 1e9), "vehicles[0].heading: is out of range"},
        {With("/vehicles/0/key", "yes"), "vehicles[0].key: must be true or false"},
        {With("/vehicles/0/wheels", 4), "vehicles[0]: unknown field \"wheels\""},
        {With("/pathFinders/0/size", json::array({17, 0, 1})),
         "pathFinders[0].size: every side must be above 0"},
        {With("/pathFinders/0/center", nullptr), "pathFinders[0].center: missing"},
        {With("/pathFinders/0/_smoothRadius", -1), "pathFinders[0]._smoothRadius: must not be"},
        {With("/pathFinders/0/_minPace", -0.5), "pathFinders[0]._minPace: must not be negative"},
        {With("/pathFinders/0/waypoints/1", json::array()),
         "pathFinders[0].waypoints[1]: must be a non-empty array of points"},
        {With("/pathFinders/0/waypoints/0/1", json::array({1, 2})),
         "pathFinders[0].waypoints[0][1]: must be an array of 3 numbers"},
        {With("/pathFinders/1/name", 7), "pathFinders[1].name: must be text"},
        {With("/tunnels/0/vehicles", json::array()),
         "tunnels[0].vehicles: a tunnel must hold at least one vehicle"},
        {With("/tunnels/0/vehicles/1/seats", 12), "tunnels[0].vehicles[1].seats: must be 4, 6, 8"},
        {With("/tunnels/0/vehicles/0/position", json::array({0, 0})),
         "tunnels[0].vehicles[0]: unknown field \"position\""},
        {With("/tunnels/0/releaseSpot", nullptr), "tunnels[0].releaseSpot: missing"},
        {With("/tunnels/0", 5), "tunnels[0]: must be an object"},
        {With("/tunnels/0/afterVehicles", -1), "tunnels[0].afterVehicles: must not be negative"},
        {With("/tunnels/0/afterVehicles", 3),
         "tunnels[0].afterVehicles: is more than the level's 2 lot vehicles"},
        // Read as signed, this one used to wrap round to -1.
        {With("/vehicles/0/color", 18446744073709551615ull),
         "vehicles[0].color: is out of range (from -1000000 to 1000000)"},
        {With("/vehicles/0/color", 4294967297ll), "vehicles[0].color: is out of range"},
        {With("/tunnels/0/afterVehicles", -9223372036854775807ll - 1),
         "tunnels[0].afterVehicles: is out of range"},
        // Text from the file is quoted and escaped, so it cannot break the line.
        {With("/a\nb\u001b[2J", 1), "(file): unknown field \"a\\nb\\x1B[2J\""},
        {[] {
             json l = GoodLevel();
             // A copy, not a reference, because the array it comes from is emptied on the next
             // line.
             const json car = l["vehicles"][0];
             l["vehicles"] = json::array();
             for (int i = 0; i < 100000; ++i)
                 l["vehicles"].push_back(car);
             return l;
         }(),
         "vehicles: holds 100000 vehicles, more than the 400 allowed"},
        {[] {
             json l = GoodLevel();
             json& inside = l["tunnels"][0]["vehicles"];
             // 399 in the tunnel is within the limit by itself; only with the 2 lot vehicles does
             // the level reach 401. The case fails if the lot and the tunnels are counted apart.
             while (inside.size() < 399)
                 inside.push_back(inside[0]);
             return l;
         }(),
         "tunnels[0].vehicles: brings the level to 401 vehicles, more than the 400 allowed"},
        {[] {
             json l = GoodLevel();
             // 41 tunnels of 2 vehicles plus 2 on the lot make 84, well under 400, so the tunnel
             // limit is the one that must trip.
             while (l["tunnels"].size() < 41)
                 l["tunnels"].push_back(l["tunnels"][0]);
             return l;
         }(),
         "tunnels: holds 41 tunnels, more than the 40 allowed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelLoader::Parse(c.level, error)) << c.error;
        // rfind with position 0 can match only at the very start, so this is a prefix test. Rows
        // may stop short of the full message, but the field path must come first.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

// --- through the content folder ------------------------------------------------------------

class LevelLoaderFileTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Saved before the root is redirected, so TearDown can put it back for the tests that
        // follow in the same process.
        previous = engine::Resources::ContentRoot();
        // The process id keeps test processes running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() /
               ("tollberry_levels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "levels");
        engine::Resources::SetContentRoot(root);
        listener =
            engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Error)
                    errors.push_back(line);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        // The old content root is restored before the temporary folder is deleted, and the base
        // fixture is torn down last, the reverse of SetUp.
        engine::Log::RemoveListener(listener);
        engine::Resources::SetContentRoot(previous);
        std::filesystem::remove_all(root);
        BoardFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before a test loads it. Opening it also truncates, which lets a test reuse
        // one file name.
        std::ofstream(root / "levels" / name) << text;
    }

    std::filesystem::path root, previous;
    int listener = 0;
    // Error lines only, gathered since the last clear; other log levels are dropped.
    std::vector<std::string> errors;
};

// 1e400 and -1e999999 are well-formed JSON numbers but lie beyond a double's range of about
// 1.8e308, so they must be reported as too large rather than as bad syntax.
TEST_F(LevelLoaderFileTest, ABrokenFileIsRefusedWithOneLineNamingFileFieldAndProblem) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"vehicles\": [", "not valid JSON"},
        {"", "not valid JSON"},
        {"{\"vehicles\": [{\"heading\": 1e400}]}", "too large"},
        {"{\"vehicles\": -1e999999}", "too large"},
        {nullptr, "vehicles[0].seats: must be 4, 6, 8 or 10, got 7"},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier rows would break the check for exactly one error.
        errors.clear();
        // A null text stands for the row whose file is valid JSON but breaks a level rule. An
        // empty text is not null, so it is written as an empty file.
        Write("Level03.json", c.text ? c.text : With("/vehicles/0/seats", 7).dump());
        EXPECT_EQ(LevelLoader::Instantiate("Levels/Level03"), nullptr);
        ASSERT_EQ(errors.size(), 1u) << c.problem;
        EXPECT_NE(errors[0].find("Level03.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
    errors.clear();
    // Level04 is never written, so this covers a file that does not exist. The error must name the
    // path that was asked for.
    EXPECT_EQ(LevelLoader::Instantiate("Levels/Level04"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Levels/Level04"), std::string::npos) << errors[0];
}

TEST_F(LevelLoaderFileTest, AGoodFileBuildsTheLayout) {
    Write("Level02.json", GoodLevel().dump());
    // Inside this test the name hides the fixture's root path.
    engine::GameObject* root = LevelLoader::Instantiate("Levels/Level02");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(errors.empty());
    auto* level = root->GetComponent<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->SwapRange(), glm::ivec2(2, 4));
    EXPECT_TRUE(level->EnableTutorial());

    // Children in file order, the tunnel slotted in after its one lot vehicle.
    engine::Transform* lot = level->VehicleContainer();
    // Two lot vehicles and one tunnel; the tunnel's two stocked vehicles are not direct children
    // of the container.
    ASSERT_EQ(lot->ChildCount(), 3);
    auto* first = lot->GetChild(0)->GameObject()->GetComponent<Vehicle>();
    auto* tunnel = lot->GetChild(1)->GameObject()->GetComponent<Tunnel>();
    auto* second = lot->GetChild(2)->GameObject()->GetComponent<Vehicle>();
    ASSERT_TRUE(first && second && tunnel);
    EXPECT_EQ(first->ColorId(), 3);
    // The file's [3, -4] is x and z on the ground, with y left at 0. Heading 90 turns forward from
    // +z to +x.
    ExpectNear(second->Transform().Position(), {3, 0, -4});
    ExpectNear(second->Transform().Forward(), {1, 0, 0});
    EXPECT_NE(second->GetKey(), nullptr);
    EXPECT_EQ(tunnel->ListVehicle().size(), 2u);

    // The lot edges sit on the default layer, where taps and box casts never look.
    std::vector<PathFinder*> finders = root->GetComponentsInChildren<PathFinder>();
    // The checks below rely on the finders coming back in file order, with "Top" at index 0.
    ASSERT_EQ(finders.size(), 2u);
    engine::GameObject* top = finders[0]->GameObject();
    EXPECT_EQ(top->Layer(), GameLayers::DEFAULT);
    ASSERT_NE(top->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(top->GetComponent<engine::BoxCollider>()->Size(), glm::vec3(17, 1, 1));
    ExpectNear(top->Transform().Position(), {0, 0.5f, 3.5f});
    ASSERT_EQ(finders[0]->Waypoints().size(), 2u);
    std::vector<glm::vec3> road = finders[0]->Waypoints()[0].Positions();
    ASSERT_EQ(road.size(), 2u);
    ExpectNear(road[0], {-8, 0, 5});
    EXPECT_EQ(finders[0]->SmoothRadius(), 1.5f);
}

}  // namespace

// In each pair, true marks a tunnel and the number is the index in its own list. Tunnels 1 and 3
// ask for 0 vehicles ahead, so they lead, in list order. Tunnel 2 follows vehicles 0 and 1, and
// tunnel 0, with -1, closes the list after vehicle 2. That -1 is set on the struct here; Parse
// refuses a negative afterVehicles in a file.
TEST(LevelDataTest, TunnelsJoinTheContainerAfterTheirLotVehicles) {
    LevelData level;
    level.vehicles.resize(3);
    level.tunnels.resize(4);
    level.tunnels[0].afterVehicles = -1;  // after all
    level.tunnels[1].afterVehicles = 0;
    level.tunnels[2].afterVehicles = 2;
    level.tunnels[3].afterVehicles = 0;
    using P = std::pair<bool, int>;
    EXPECT_EQ(level.ContainerOrder(),
              (std::vector<P>{
                  {true, 1}, {true, 3}, {false, 0}, {false, 1}, {true, 2}, {false, 2}, {true, 0}}));
}
