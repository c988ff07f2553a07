/*
 * Checks how events reach their listeners through static callback lists. EmitEvent turns an event
 * value into one list, and the form with a bool serves other lists than the form without.
 * Listeners are attached by object and method or by object and tag, and each callback writes its
 * name into one shared log that the tests compare after emitting. The lists and the log outlive a
 * test, so the fixture clears them. The later tests cover order, removal, changes made while a
 * list is running, and components that listen only while enabled.
 */
#include "game/core/event_manager.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::World;

namespace {

// Shared by every callback in the file, so it records the order between listeners as well as who
// was called.
std::vector<std::string> heard;

// Each method leaves its own mark, so the log shows which one ran: for a listener "a" these are
// "a", "a+", and "a:1" or "a:0".
struct Listener {
    std::string name;
    void Hear() { heard.push_back(name); }
    void HearAgain() { heard.push_back(name + "+"); }
    void HearBool(bool value) { heard.push_back(name + (value ? ":1" : ":0")); }
};

// Attaches while enabled, as the game's listeners do.
class ResetListener : public engine::Behaviour {
  public:
    void OnLevelReset() { heard.push_back(GameObject()->Name()); }

  protected:
    // OnDisable has to name the same object and method, since that pair is what identifies the
    // entry to remove.
    void OnEnable() override { EventManager::OnReset.Add(this, &ResetListener::OnLevelReset); }
    void OnDisable() override { EventManager::OnReset.Remove(this, &ResetListener::OnLevelReset); }
};

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        heard.clear();
        // The lists keep plain pointers, often to listeners on the stack of a finished test, so no
        // entry may survive into the next one.
        EventManager::ClearAllForTests();
    }
    // The world member is destroyed after this, so a Remove made at that point finds the list
    // already empty, and removing a missing entry does nothing.
    void TearDown() override { EventManager::ClearAllForTests(); }
    World world;
};

// Lists with and without a bool are different types, hence two structs and two tables.
struct NamedList {
    const char* name;
    CallbackList<>* list;
};
struct NamedBoolList {
    const char* name;
    CallbackList<bool>* list;
};

// The name is given to the listener and then expected in the log, so it must match the text in the
// cases below. The order of the rows has no meaning.
const std::vector<NamedList> plainLists = {
    {"OnReset", &EventManager::OnReset},
    {"OnLevelStart", &EventManager::OnLevelStart},
    {"OnUpdateQueue", &EventManager::OnUpdateQueue},
    {"OnRemoteFetched", &EventManager::OnRemoteFetched},
    {"OnCoinChanged", &EventManager::OnCoinChanged},
    {"OnSoundChanged", &EventManager::OnSoundChanged},
    {"OnCheckQueue", &EventManager::OnCheckQueue},
    {"OnCheckVehicle", &EventManager::OnCheckVehicle},
    {"OnLevelComplete", &EventManager::OnLevelComplete},
    {"OnUpdateBg", &EventManager::OnUpdateBg},
    {"OnUpdateTheme", &EventManager::OnUpdateTheme},
    {"OnUpdatePassenger", &EventManager::OnUpdatePassenger},
    {"OnUpdateLanguage", &EventManager::OnUpdateLanguage},
    {"OnClaimTool", &EventManager::OnClaimTool},
    {"OnShowHardLevel", &EventManager::OnShowHardLevel},
};
const std::vector<NamedBoolList> boolLists = {
    {"OnWinLose", &EventManager::OnWinLose},
    {"OnCheckMove", &EventManager::OnCheckMove},
    {"OnToggleUI", &EventManager::OnToggleUI},
};

}  // namespace

TEST_F(EventManagerTest, EachValueReachesOnlyItsOwnListAndOnlyThroughItsOwnForm) {
    std::vector<Listener> plain, withBool;
    // The lists store the address of each element, so the vectors must not grow later: moving the
    // elements would leave those addresses dangling.
    plain.reserve(plainLists.size());
    withBool.reserve(boolLists.size());
    for (auto& l : plainLists) {
        plain.push_back({l.name});
        l.list->Add(&plain.back(), &Listener::Hear);
    }
    for (auto& l : boolLists) {
        withBool.push_back({l.name});
        l.list->Add(&withBool.back(), &Listener::HearBool);
    }

    struct Case {
        int value;
        std::vector<std::string> oneArg;   // what EmitEvent(type) reaches
        std::vector<std::string> twoArgs;  // what EmitEvent(type, true) reaches
    };
    // The numbers themselves are checked, so moving an event to another value fails here. The last
    // three rows lie outside the values in use (18 is one past the last) and must reach nothing in
    // either form.
    const std::vector<Case> cases = {
        {0, {"OnReset"}, {}},
        {1, {"OnLevelStart"}, {}},
        {2, {"OnUpdateQueue"}, {}},
        {3, {"OnCheckQueue"}, {}},
        {4, {"OnRemoteFetched"}, {}},
        {5, {"OnCoinChanged"}, {}},
        {6, {"OnSoundChanged"}, {}},
        {7, {"OnLevelComplete"}, {}},
        {8, {}, {"OnCheckMove:1"}},
        {9, {"OnCheckVehicle"}, {}},
        {10, {}, {"OnToggleUI:1"}},
        {11, {"OnUpdateBg"}, {}},
        {12, {"OnUpdateLanguage"}, {}},
        {13, {"OnUpdateTheme"}, {}},
        {14, {"OnUpdatePassenger"}, {}},
        {15, {"OnClaimTool"}, {}},
        {16, {"OnShowHardLevel"}, {}},
        {17, {}, {"OnWinLose:1"}},
        {18, {}, {}},
        {-1, {}, {}},
        {1000, {}, {}},
    };
    for (const Case& c : cases) {
        auto type = static_cast<EVENT_TYPE>(c.value);
        heard.clear();
        // Both forms are sent for every value, so the test also sees that the wrong form stays
        // silent.
        EventManager::EmitEvent(type);
        EXPECT_EQ(heard, c.oneArg) << "EmitEvent(" << c.value << ")";
        heard.clear();
        EventManager::EmitEvent(type, true);
        EXPECT_EQ(heard, c.twoArgs) << "EmitEvent(" << c.value << ", true)";
    }
}

TEST_F(EventManagerTest, NamedEdgeCases) {
    Listener ui{"ui"}, reset{"reset"};
    EventManager::OnToggleUI.Add(&ui, &Listener::HearBool);
    EventManager::OnReset.Add(&reset, &Listener::Hear);

    // A bool event sent without its value and a plain event sent with one are both dropped; no
    // default is filled in.
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI);
    EventManager::EmitEvent(EVENT_TYPE::RESET, true);
    EXPECT_TRUE(heard.empty());

    // The false has to arrive as false: it must not be taken for a missing value.
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
    EXPECT_EQ(heard, std::vector<std::string>{"ui:0"});
}

TEST_F(EventManagerTest, CallbacksRunInAttachmentOrder) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // Attached out of alphabetical order, so a sorted list would fail.
    EventManager::OnCheckQueue.Add(&b, &Listener::Hear);
    EventManager::OnCheckQueue.Add(&a, &Listener::Hear);
    EventManager::OnCheckQueue.Add(&c, &Listener::Hear);
    EventManager::EmitEvent(EVENT_TYPE::CHECK_QUEUE);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(EventManagerTest, RemovingAPairRemovesExactlyThatEntry) {
    Listener a{"a"}, b{"b"};
    CallbackList<>& list = EventManager::OnUpdateQueue;
    list.Add(&a, &Listener::Hear);
    list.Add(&a, &Listener::HearAgain);
    list.Add(&b, &Listener::Hear);
    // A lambda has no method to compare, so a number stands next to the object to identify the
    // entry.
    list.Add(&a, 7, [] { heard.push_back("tag7"); });

    // Object and method must both match: the other two entries of a and the one of b stay, and the
    // two calls that follow match nothing.
    list.Remove(&a, &Listener::Hear);
    list.Remove(&b, &Listener::HearAgain);  // never added: nothing happens
    list.Remove(&a, 8);                     // other tag: nothing happens
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_QUEUE);
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b", "tag7"}));

    heard.clear();
    list.Remove(&a, 7);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_QUEUE);
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b"}));
}

TEST_F(EventManagerTest, PairAddedTwiceRunsTwiceAndEachRemoveTakesOne) {
    Listener a{"a"};
    CallbackList<>& list = EventManager::OnUpdateTheme;
    // The list does not merge equal pairs, so every Add needs a Remove of its own.
    list.Add(&a, &Listener::Hear);
    list.Add(&a, &Listener::Hear);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_THEME);
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    list.Remove(&a, &Listener::Hear);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_THEME);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(EventManagerTest, ChangesDuringEmissionAreSafe) {
    Listener later{"later"}, added{"added"};
    CallbackList<>& list = EventManager::OnCheckVehicle;
    // The first callback removes itself, drops the one after it and adds a new one.
    list.Add(&list, 1, [&] {
        heard.push_back("first");
        list.Remove(&list, 1);
        list.Remove(&later, &Listener::Hear);
        list.Add(&added, &Listener::Hear);
    });
    list.Add(&later, &Listener::Hear);

    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    // The entry dropped during the run is skipped although its turn had not come, and the new one
    // waits for the next emission.
    EXPECT_EQ(heard, std::vector<std::string>{"first"});

    heard.clear();
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    EXPECT_EQ(heard, std::vector<std::string>{"added"});
}

TEST_F(EventManagerTest, CallbackMayEmitAgainAndAddManyWhileRunning) {
    CallbackList<>& list = EventManager::OnUpdatePassenger;
    int depth = 0;
    list.Add(&depth, 0, [&] {
        // The depth in the text separates the two runs: the outer one logs "outer0", the nested
        // one "outer1".
        heard.push_back("outer" + std::to_string(depth));
        // True only for the outer run, so the nested emission calls this callback once more and
        // then stops.
        if (depth++ == 0) {
            // Enough additions to move the list's storage while this callback runs.
            for (int i = 0; i < 64; ++i)
                list.Add(&heard, i, [] {});
            // This still reads what the lambda captured after the list has grown, so the running
            // callback has to survive the move of the storage.
            EventManager::EmitEvent(EVENT_TYPE::UPDATE_PASSENGER);
        }
    });
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_PASSENGER);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer0", "outer1"}));
    // The callback itself and the 64 it added; the nested run adds none.
    EXPECT_EQ(list.Count(), 65u);
}

TEST_F(EventManagerTest, ListenersHearOnlyWhileEnabled) {
    auto* a = GameObject::Create("a")->AddComponent<ResetListener>();
    auto* b = GameObject::Create("b")->AddComponent<ResetListener>();
    // No frame has run since the components were added, so they attach as soon as they are
    // created.
    EventManager::EmitEvent(EVENT_TYPE::RESET);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    heard.clear();
    // Disabling detaches at once, without waiting for a frame.
    a->SetEnabled(false);
    EventManager::EmitEvent(EVENT_TYPE::RESET);
    EXPECT_EQ(heard, std::vector<std::string>{"b"});

    heard.clear();
    a->SetEnabled(true);
    // Destroying takes effect in a frame, so the world is stepped before the next emission. By
    // then b must have detached, or the list would call a destroyed object.
    b->GameObject()->Destroy();
    world.Step(1.0 / 60);
    EventManager::EmitEvent(EVENT_TYPE::RESET);
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
}

TEST_F(EventManagerTest, EventManagerIsASceneSingleton) {
    // Asking for the instance does not create one: it is null until a component exists in the
    // scene.
    EXPECT_EQ(EventManager::Instance(), nullptr);
    auto* manager = GameObject::Create("EventManager")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), manager);
    EXPECT_TRUE(EventManager::IsValid());
}
