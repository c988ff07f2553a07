// The colour symbols on the board: one shape per colour, shown on every car and every waiting
// passenger while the setting is on, following a car's new colour and leaving a seated
// passenger.
#include "game/board/color_symbol.h"

#include "engine/object/game_object.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/boarding_slot.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using H = BoardHarness;

// A car carries its symbol on its model's object, a passenger on its own object. Both lookups give
// null when there is none.
ColorSymbol* SymbolOf(Vehicle* v) { return v->Model()->GameObject()->GetComponent<ColorSymbol>(); }
ColorSymbol* SymbolOf(Passenger* p) { return p->GameObject()->GetComponent<ColorSymbol>(); }

// Storing the flag is not enough for symbols already on the board; the event tells them of the
// change. The flag is written first, so a listener that reads it finds the new value.
void SetSymbols(bool on) {
    UserData::SetIsColorSymbols(on);
    EventManager::EmitEvent(EVENT_TYPE::COLOR_SYMBOLS_CHANGED);
}

TEST(ColorSymbolTest, EveryColourHasItsOwnShapeAndItsMeshIsMade) {
    std::set<int> shapes;
    for (int c = 0; c < Configs::TOTAL_COLOR; ++c) {
        shapes.insert(ColorSymbol::ShapeOf(c));
        EXPECT_TRUE(engine::MeshLibrary::Build(ColorSymbol::MeshOf(c), {}).has_value())
            << ColorSymbol::MeshOf(c);
    }
    // A set drops duplicates, so its size reaches the number of colours only if no two of them
    // share a shape.
    EXPECT_EQ(shapes.size(), static_cast<size_t>(Configs::TOTAL_COLOR));
}

TEST(ColorSymbolTest, TheSettingShowsASymbolOnEveryCarAndWaitingPassenger) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(3, -3, -3), H::Car(7, 3, -3)})));
    BoardSession& s = board.Session();
    // An ASSERT inside this lambda leaves only the lambda, so the test carries on with its next
    // step after such a failure. The mesh is compared while hidden as well: a plate must hold its
    // colour's shape before it is shown.
    auto everyPlate = [&](bool shown) {
        for (Vehicle* v : s.Vehicles()) {
            ColorSymbol* symbol = SymbolOf(v);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->Showing(), shown) << "car of colour " << v->ColorId();
            EXPECT_EQ(symbol->Plate()->Mesh(), ColorSymbol::MeshOf(v->ColorId()));
        }
        // An empty queue would let the loop below pass without checking a single passenger.
        ASSERT_FALSE(s.Queue()->WaitingPassengers().empty());
        for (Passenger* p : s.Queue()->WaitingPassengers()) {
            ColorSymbol* symbol = SymbolOf(p);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->Showing(), shown) << "passenger of colour " << p->ColorId();
            EXPECT_EQ(symbol->Plate()->Mesh(), ColorSymbol::MeshOf(p->ColorId()));
        }
    };
    everyPlate(false);
    // The level is not loaded again between these calls, so the cars and passengers already on the
    // board have to react.
    SetSymbols(true);
    everyPlate(true);
    SetSymbols(false);
    everyPlate(false);
}

TEST(ColorSymbolTest, ASymbolFollowsANewColourAndLeavesASeatedPassenger) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(2, 0, -3)})));
    BoardSession& s = board.Session();
    SetSymbols(true);
    Vehicle* car = s.Vehicles()[0];
    // The symbol must go by the colour now shown, not by the car's own: 5 here, then back to 2
    // when UpdateMaterial is called without a colour.
    car->UpdateMaterial(5);
    EXPECT_EQ(SymbolOf(car)->Plate()->Mesh(), ColorSymbol::MeshOf(5));
    car->UpdateMaterial();
    EXPECT_EQ(SymbolOf(car)->Plate()->Mesh(), ColorSymbol::MeshOf(2));

    // Held from before the tap, because boarding takes the passenger out of the waiting list. The
    // lot has a single car, so the first to board is the head of the queue.
    Passenger* head = s.Queue()->WaitingPassengers().front();
    EXPECT_TRUE(SymbolOf(head)->Showing());
    s.TapVehicle(car);
    ASSERT_TRUE(s.RunUntil([&] { return s.PassengersBoarded() >= 1; }, 10.0));
    EXPECT_FALSE(SymbolOf(head)->Showing()) << "seated, the car's symbol says the colour";
    // Parked, the roof is gone but the car keeps its symbol.
    EXPECT_TRUE(SymbolOf(car)->Showing());
}

}  // namespace
