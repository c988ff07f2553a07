/*
 * Turns an event type into a run of the matching static callback list. EmitEvent has one form for
 * plain events and one for those carrying a bool, and each ignores the types that belong to the
 * other. Whoever emits must therefore pick the right form, as a mismatch is dropped without a log
 * line or an error. A new event type needs an enum value, a list, a case in one of the two
 * switches and a place in ClearAllForTests.
 */
#include "game/core/event_manager.h"

void EventManager::EmitEvent(EVENT_TYPE eventType) {
    switch (eventType) {
        case EVENT_TYPE::RESET: OnReset.Invoke(); break;
        case EVENT_TYPE::LEVEL_START: OnLevelStart.Invoke(); break;
        case EVENT_TYPE::UPDATE_QUEUE: OnUpdateQueue.Invoke(); break;
        case EVENT_TYPE::CHECK_QUEUE: OnCheckQueue.Invoke(); break;
        case EVENT_TYPE::REMOTE_FETCHED: OnRemoteFetched.Invoke(); break;
        case EVENT_TYPE::COIN_CHANGED: OnCoinChanged.Invoke(); break;
        case EVENT_TYPE::SOUND_CHANGED: OnSoundChanged.Invoke(); break;
        case EVENT_TYPE::LEVEL_COMPLETE: OnLevelComplete.Invoke(); break;
        case EVENT_TYPE::CHECK_VEHICLE: OnCheckVehicle.Invoke(); break;
        case EVENT_TYPE::UPDATE_BG: OnUpdateBg.Invoke(); break;
        case EVENT_TYPE::UPDATE_LANGUAGE: OnUpdateLanguage.Invoke(); break;
        case EVENT_TYPE::UPDATE_THEME: OnUpdateTheme.Invoke(); break;
        case EVENT_TYPE::UPDATE_PASSENGER: OnUpdatePassenger.Invoke(); break;
        case EVENT_TYPE::CLAIM_TOOL: OnClaimTool.Invoke(); break;
        case EVENT_TYPE::HARD_LEVEL: OnShowHardLevel.Invoke(); break;
        case EVENT_TYPE::COLOR_SYMBOLS_CHANGED: OnColorSymbolsChanged.Invoke(); break;
        // These carry a bool and go through the two-argument form only.
        case EVENT_TYPE::CHECK_MOVE:
        case EVENT_TYPE::TOGGLE_UI:
        case EVENT_TYPE::WIN_LOSE:
        default: break;
    }
}

void EventManager::EmitEvent(EVENT_TYPE eventType, bool value) {
    switch (eventType) {
        // The meaning of the bool is settled between emitter and listeners; it is passed on
        // unchanged.
        case EVENT_TYPE::WIN_LOSE: OnWinLose.Invoke(value); break;
        case EVENT_TYPE::TOGGLE_UI: OnToggleUI.Invoke(value); break;
        case EVENT_TYPE::CHECK_MOVE: OnCheckMove.Invoke(value); break;
        default: break;
    }
}

// A list left out here would carry listeners of one test into the next.
void EventManager::ClearAllForTests() {
    for (CallbackList<>* list :
         {&OnReset, &OnLevelStart, &OnUpdateQueue, &OnRemoteFetched, &OnCoinChanged,
          &OnSoundChanged, &OnCheckQueue, &OnCheckVehicle, &OnLevelComplete, &OnUpdateBg,
          &OnUpdateTheme, &OnUpdatePassenger, &OnUpdateLanguage, &OnClaimTool, &OnShowHardLevel,
          &OnColorSymbolsChanged})
        list->Clear();
    for (CallbackList<bool>* list : {&OnWinLose, &OnCheckMove, &OnToggleUI})
        list->Clear();
}
