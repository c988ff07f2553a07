#pragma once
// Plays the game from a fresh save through its real interface, headless, level after level: the
// privacy question answered, each level won by the level checker's winning order (taps through
// the camera), then every view that follows tapped as a player would (the gift box opened, the
// reward claimed plainly or doubled by a rewarded video watched to its end, the slot offer taken
// by video). Rewarded videos come from the built-in test-ad provider; the run sets it to have one
// ready at once, as the game's --debug option does.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class BoardSession;

class CampaignRun {
  public:
    struct Plan {
        int levels = 21;
        // Levels whose reward is doubled by a video; the others take the plain claim.
        std::function<bool(int level)> doubleByVideo = [](int level) { return level % 2 == 1; };
        // The level at whose start the first locked slot is opened by its offer (by video);
        // 0: never.
        int unlockSlotAtLevel = 6;
        // After the last level, the next one is played for the boosters and a loss: each booster
        // used once from its button, one bought with coins, the level lost, the continue offer
        // taken with coins, lost again, the offer closed to the lose view and its retry.
        bool boosterRound = false;
        bool verbose = false;
        uint64_t seed = 0x70118e77ULL;
        // Where the saves and the event log live (prefs.db, events.db), kept for a later run;
        // empty: a fresh save in memory. A save that has won the plan's levels already plays
        // nothing: the run only starts the game (for its sender, say).
        std::filesystem::path dataDir;
        // Posted to as by the game (needs dataDir); the rest of the services' settings are
        // services.json's.
        std::string eventsEndpoint;
        size_t eventsBatchSize = 0;  // 0: the settings' own
        // After the levels the game runs on until every stored event was sent, for up to this
        // many seconds of real time (0: it does not wait).
        double untilSentSeconds = 0;
        // Hears the run's headless board before the first frame (to watch its taps, say).
        std::function<void(BoardSession&)> onSession;
    };
    struct Outcome {
        bool ok = false;
        std::string failure;  // what went wrong, naming the level and the step
        int levelsWon = 0;
        int coins = 0;
        int tickets = 0;
        std::array<int, 3> tools{};  // stocks in booster order: shuffle, sort, VIP slot
        int rewardBoxCount = 0;
        int lastLevelReceiveReward = 0;
        int currentLevel = 0;
        int boxesOpened = 0;
        int videosWatched = 0;
        int homeVisits = 0;          // times the run came home and tapped Play
        bool playedAlready = false;  // the save had won the plan's levels before this run
        int64_t unsent = 0;          // events still unsent when the run ended
        // The booster round: what each booster button did and what the coins paid for.
        struct Boosters {
            bool played = false;
            int level = 0;
            std::array<int, 3> stocksBefore{};
            std::array<int, 3> stocksAfterUse{};  // each used once from its stock
            int buyPrice = 0;                     // coins the bought booster cost
            int continuePrice = 0;                // coins the continue offer cost
            bool vipTeleported = false;
            bool continueRevived = false;     // play went on with one more slot open
            bool loseViewAfterClose = false;  // closing the second offer opened the lose view
            bool retried = false;             // the retry replays the level, from the start
            std::array<int, 3> stocksAtEnd{};
        } boosters;
    };

    // played (if set) hears the outcome of the levels before the wait for the sender.
    static Outcome Play(const Plan& plan, const std::function<void(const Outcome&)>& played = {});
    // The closing lines the run prints: one "name value" a line.
    static std::string Report(const Outcome& outcome);
};
