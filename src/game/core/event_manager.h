#pragma once
// The game's event bus: one static callback list per event type and two emit operations.
// Delivery is synchronous, in the order listeners attached. Listeners attach when their object
// is enabled and detach the same (object, method) pair when it is disabled.
#include "game/core/callback_list.h"
#include "game/core/singleton.h"

#include <cstdint>

enum class EVENT_TYPE : int32_t {
    RESET = 0,
    LEVEL_START = 1,
    UPDATE_QUEUE = 2,
    CHECK_QUEUE = 3,
    REMOTE_FETCHED = 4,
    COIN_CHANGED = 5,
    SOUND_CHANGED = 6,
    LEVEL_COMPLETE = 7,
    CHECK_MOVE = 8,  // carries a bool
    CHECK_VEHICLE = 9,
    TOGGLE_UI = 10,  // carries a bool: true = in-level controls usable, false = locked
    UPDATE_BG = 11,
    UPDATE_LANGUAGE = 12,
    UPDATE_THEME = 13,
    UPDATE_PASSENGER = 14,
    CLAIM_TOOL = 15,
    HARD_LEVEL = 16,
    WIN_LOSE = 17,  // carries a bool
    COLOR_SYMBOLS_CHANGED = 18,
};

class EventManager : public Singleton<EventManager> {
  public:
    static inline CallbackList<> OnReset;
    static inline CallbackList<> OnLevelStart;
    static inline CallbackList<> OnUpdateQueue;
    static inline CallbackList<> OnRemoteFetched;
    static inline CallbackList<> OnCoinChanged;
    static inline CallbackList<> OnSoundChanged;
    static inline CallbackList<> OnCheckQueue;
    static inline CallbackList<> OnCheckVehicle;
    static inline CallbackList<> OnLevelComplete;
    static inline CallbackList<> OnUpdateBg;
    static inline CallbackList<> OnUpdateTheme;
    static inline CallbackList<> OnUpdatePassenger;
    static inline CallbackList<> OnUpdateLanguage;
    static inline CallbackList<> OnClaimTool;
    static inline CallbackList<> OnShowHardLevel;
    static inline CallbackList<> OnColorSymbolsChanged;
    static inline CallbackList<bool> OnWinLose;
    static inline CallbackList<bool> OnCheckMove;
    static inline CallbackList<bool> OnToggleUI;

    // Runs the list of a payload-free event. Bool-carrying types and unknown values do nothing.
    static void EmitEvent(EVENT_TYPE eventType);
    // Runs the list of a bool-carrying event (CHECK_MOVE, TOGGLE_UI, WIN_LOSE) with `value`;
    // every other type does nothing.
    static void EmitEvent(EVENT_TYPE eventType, bool value);

    // Tests only: the lists are process-wide and outlive the world each test makes.
    static void ClearAllForTests();
};
