#pragma once
// Plays a tap order through the real game in a headless board, the way a careful player would:
// each vehicle is tapped through the camera ray once it accepts taps, and the board is let settle
// (nothing driving, nobody boarding, no full vehicle still in its slot) before the next tap.
// The level checker, the replay recorder and the campaign benchmark all play this way.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

class BoardSession;
class Vehicle;

class TapOrderPlayer {
  public:
    struct Result {
        bool won = false;
        std::string failure;            // what went wrong, when not won
        std::vector<int> boardedAfter;  // passengers boarded once settled after each tap
        double gameSeconds = 0;         // from the level being ready to the end of play
    };

    // Asked before tap `tap` (from 0) of vehicle v, once the board is ready for it: the pixel to
    // tap, or false with the reason the tap cannot be made. Without one, taps aim at the top of
    // the vehicle's body.
    using Aim = std::function<bool(size_t tap, Vehicle* v, glm::vec2& at, std::string& failure)>;

    // order holds indices into the level's vehicle list as it stood at the start (tunnel stock
    // included). The level must already be loaded and ready in session.
    static Result Play(BoardSession& session, const std::vector<int>& order, bool verbose = false,
                       const Aim& aim = {});

    // Nothing moving, nobody boarding, nobody about to leave: where the next tap goes.
    static bool Settled(BoardSession& session);
    // v accepts a tap now and nothing covers the board (closing the rating prompt if it asks,
    // as a player would).
    static bool ReadyForTap(BoardSession& session, const Vehicle* v);
};
