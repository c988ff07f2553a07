#pragma once
// A headless board that plays a script of taps at given frames: the screenshot run and the
// headless run share it.
#include "game/app/board_session.h"
#include "game/app/game_app.h"
#include "game/app/script_vehicles.h"

#include <memory>

class ScriptedBoard {
  public:
    explicit ScriptedBoard(const GameOptions& options);
    BoardSession& Session() { return *session_; }
    // Loads the level; false (with the reason logged) when it does not start.
    bool Start();
    // Steps one frame, first injecting the taps due at it.
    void StepFrame();
    int Frame() const { return frame_; }
    // After the script: steps on (the board plays on, nothing more is injected) until the
    // services' background work is done or its time limit passed, so a short run still
    // fetches and sends what a launch would. One line when it gave up waiting.
    void FinishServices();

  private:
    const GameOptions& options_;
    std::unique_ptr<BoardSession> session_;
    ScriptVehicles vehicles_;
    int frame_ = 0;
    int level_ = 1;
};
