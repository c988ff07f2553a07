/*
 * Gives a test a content folder of its own in the temp directory and runs a BoardSession on it.
 * The constructor fills the folder, makes it the content root and only then creates the session;
 * the destructor undoes this in reverse. The root is shared by the whole process, so harnesses
 * that overlap must be destroyed last made, first gone.
 */
#include "support/board_harness.h"

#include "engine/resource/resources.h"
#include "game/board/level_loader.h"
#include "game/core/utils.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

BoardHarness::BoardHarness() : BoardHarness(BoardSession::Options{}) {}

BoardHarness::BoardHarness(const BoardSession::Options& options) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for harnesses within one program.
    root_ = fs::temp_directory_path() /
            ("tollberry-board-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(root_ / "levels");
    previousRoot_ = engine::Resources::ContentRoot();
    // The game's own texts come along, so the board's labels read as a player sees them, and
    // its authored records (remote-value declarations, service settings, offers) and the rigs
    // its views play.
    std::error_code ignored;
    // With an error code passed, a missing file does not throw and the harness goes on without it.
    fs::copy_file(previousRoot_ / "localization.json", root_ / "localization.json", ignored);
    for (const char* folder : {"data", "rigs"})
        if (fs::exists(previousRoot_ / folder, ignored))
            fs::copy(previousRoot_ / folder, root_ / folder, fs::copy_options::recursive, ignored);
    engine::Resources::SetContentRoot(root_);
    session_ = std::make_unique<BoardSession>(options);
}

BoardHarness::~BoardHarness() {
    // The session ends while its folder still exists and is still the content root.
    session_.reset();
    engine::Resources::SetContentRoot(previousRoot_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void BoardHarness::WriteLevel(int mapId, const LevelData& level) {
    std::ofstream out(root_ / "levels" / ("Level" + Utils::IntToString(mapId) + ".json"));
    out << LevelLoader::ToJson(level).dump(2);
}

bool BoardHarness::Play(int level, const LevelData& data) {
    // The file is named by map id, not level number. WriteLevel() closes its stream on return, so
    // the file is complete before LoadLevel() runs.
    WriteLevel(std::stoi(Utils::GetMapId(level)), data);
    return session_->LoadLevel(level);
}

LotVehicleData BoardHarness::Car(int color, float x, float z, int seats, float heading) {
    LotVehicleData v;
    v.position = {x, z};
    v.heading = heading;
    v.colorId = color;
    v.seats = seats;
    return v;
}

LevelData BoardHarness::Lot(std::initializer_list<LotVehicleData> vehicles, glm::ivec2 swapRange,
                            bool enableTutorial) {
    LevelData level;
    level.swapRange = swapRange;
    level.enableTutorial = enableTutorial;
    PathFinderData top;
    top.name = "Top";
    top.center = {0.0f, 0.5f, 3.5f};
    top.size = {20.0f, 3.0f, 1.0f};
    level.pathFinders.push_back(top);
    level.vehicles.assign(vehicles.begin(), vehicles.end());
    return level;
}
