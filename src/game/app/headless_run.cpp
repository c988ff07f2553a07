#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/core/user_data.h"

int RunHeadless(const GameOptions& options) {
    ScriptedBoard board(options);
    if (!board.Start())
        return 1;
    BoardSession& session = board.Session();
    const int level = UserData::CurrentLevel();
    engine::Log::Info("Headless: level {} loaded, {} vehicles, {} passengers in the queue", level,
                      session.Vehicles().size(), session.Queue()->PassengerCount());
    // Without a budget the run ends with the level, or after ten minutes of game time.
    const int budget = options.frames > 0 ? options.frames : 60 * 600;
    while (board.Frame() < budget && session.IsPlaying())
        board.StepFrame();
    // Let the win or lose sequence finish: the saved level rises at its end.
    for (int i = 0; i < 180 && !session.IsPlaying() && board.Frame() < budget + 180; ++i)
        board.StepFrame();
    board.FinishServices();
    const char* state = session.IsPlaying()                      ? "still playing"
                        : session.Queue()->PassengerCount() == 0 ? "won"
                                                                 : "lost";
    engine::Log::Info("Headless: {} frames ({:.1f} s), level {}, {} boarded, {} coins",
                      board.Frame(), session.World().Clock().time, state,
                      session.PassengersBoarded(), session.Coins());
    return 0;
}
