#include "game/app/scripted_board.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/board/vehicle.h"
#include "game/core/user_data.h"
#include "game/services/services_root.h"

#include <chrono>
#include <thread>

ScriptedBoard::ScriptedBoard(const GameOptions& options) : options_(options) {
    BoardSession::Options o;
    o.seed = options.seed;
    // An explicit level plays on a scratch save so the player's progress stays as it was: an
    // empty one, or the copy of some saves its caller made current.
    o.freshStore = options.level > 0 && !options.scratchFromSaves;
    o.screenWidth = options.width;
    o.screenHeight = options.height;
    // A run as a player makes it: the machine's own network, or none with --offline.
    o.network = options.offline ? BoardSession::Options::Network::Down
                                : BoardSession::Options::Network::System;
    level_ = options.level > 0 ? options.level : UserData::CurrentLevel();
    session_ = std::make_unique<BoardSession>(o);
}

bool ScriptedBoard::Start() {
    if (!session_->LoadLevel(level_)) {
        engine::Log::Error("Level {} did not start", level_);
        return false;
    }
    return true;
}

void ScriptedBoard::StepFrame() {
    vehicles_.Observe(session_->Level());
    for (const ScriptedTap& tap : options_.taps) {
        if (tap.frame != frame_)
            continue;
        if (tap.vehicle >= 0) {
            if (Vehicle* vehicle = vehicles_.At(tap.vehicle))
                session_->TapVehicle(vehicle);
            else
                engine::Log::Warn("Tap at frame {}: the level has no vehicle {}", tap.frame,
                                  tap.vehicle);
        } else {
            // Scripts give pixels as people read them, from the top-left corner.
            glm::vec2 at(tap.x, static_cast<float>(options_.height) - tap.y);
            session_->Drag(at, at);
        }
    }
    session_->Step();
    ++frame_;
}

void ScriptedBoard::FinishServices() {
    const double limit = QuillfenSDK::ServicesRoot::BackgroundWorkLimitSeconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    const int from = frame_;
    while (!QuillfenSDK::ServicesRoot::BackgroundWorkDone()) {
        if (std::chrono::steady_clock::now() > until) {
            engine::Log::Warn("The services were still busy after {:.0f} s; the run ends anyway",
                              limit);
            return;
        }
        session_->Step();
        ++frame_;
        // The work is on the services' threads; the frames only collect it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (frame_ > from)
        engine::Log::Info("The services finished their work {} frames after the script",
                          frame_ - from);
}
