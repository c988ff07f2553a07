#include "game/app/scripted_board.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/board/vehicle.h"
#include "game/core/user_data.h"

ScriptedBoard::ScriptedBoard(const GameOptions& options) : options_(options) {
    BoardSession::Options o;
    o.seed = options.seed;
    // An explicit level plays on a scratch save so the player's progress stays as it was.
    o.freshStore = options.level > 0;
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
