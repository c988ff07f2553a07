#pragma once
// The headless board for tests: a BoardSession over levels written for the test into a private
// content folder, so a case states exactly the lot it plays on.
#include "game/app/board_session.h"
#include "game/board/level_data.h"

#include <filesystem>
#include <initializer_list>

class BoardHarness {
  public:
    BoardHarness();
    // A session with its own options (freshStore false plays on the store the test set).
    explicit BoardHarness(const BoardSession::Options& options);
    ~BoardHarness();
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    BoardSession& Session() { return *session_; }
    BoardSession* operator->() { return session_.get(); }

    // Writes the layout loaded for map id mapId ("Levels/Level" + two digits).
    void WriteLevel(int mapId, const LevelData& level);
    // Writes level as map `level` and loads it as the current level.
    bool Play(int level, const LevelData& data);

    // A car (or bigger) on the lot; heading 0 faces the slots.
    static LotVehicleData Car(int color, float x, float z, int seats = 4, float heading = 0.0f);
    // A lot with the given vehicles and the edge that faces the slots (every vehicle here drives
    // up towards the slots). swapRange (0, 0) keeps the passengers in vehicle order.
    static LevelData Lot(std::initializer_list<LotVehicleData> vehicles,
                         glm::ivec2 swapRange = {0, 0}, bool enableTutorial = false);

  private:
    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<BoardSession> session_;
};
