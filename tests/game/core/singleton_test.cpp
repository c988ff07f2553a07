/*
 * Pins the lookup rules of a singleton that is found in the scene but never created on demand.
 * Instance() searches for an active manager and remembers it, while IsValid() and Exists() report
 * on what is already known without searching. Spawn() places managers in the fixture's World, and
 * Destroy() followed by a world step removes them again.
 */
#include "game/core/singleton.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::World;

namespace {

class PlainManager : public Singleton<PlainManager> {};

// Like the board's managers: no creation step of its own, found on first access.
class LazyManager : public Singleton<LazyManager> {
  protected:
    // Overriding with an empty body leaves out the base Awake(), so creation does not mark this
    // manager valid.
    void Awake() override {}
};

// Logs each SetValid() call and then forwards it, because IsValid() depends on the base version
// running. The log is static, so a test must clear it before spawning.
class RecordingManager : public Singleton<RecordingManager> {
  public:
    static inline std::vector<bool> validCalls;
    void SetValid(bool valid) override {
        validCalls.push_back(valid);
        Singleton<RecordingManager>::SetValid(valid);
    }
};

template <class T>
T* Spawn(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

class SingletonTest : public ::testing::Test {
  protected:
    World world;
};

}  // namespace

TEST_F(SingletonTest, InstanceIsEmptyUntilAManagerExistsThenFoundWithoutRegistration) {
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    EXPECT_FALSE(PlainManager::IsValid());
    EXPECT_FALSE(PlainManager::Exists());

    auto* manager = Spawn<PlainManager>("Manager");
    EXPECT_EQ(PlainManager::Instance(), manager);
    EXPECT_TRUE(PlainManager::IsValid());
    EXPECT_TRUE(PlainManager::Exists());
}

TEST_F(SingletonTest, InactiveManagerIsNotFound) {
    auto* object = GameObject::Create("Manager");
    // Switched off before the component is added, so the manager is never on an active object.
    object->SetActive(false);
    object->AddComponent<PlainManager>();
    EXPECT_EQ(PlainManager::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroyedManagerReadsEmptyAndTheNextOneIsFound) {
    auto* first = Spawn<PlainManager>("First");
    ASSERT_EQ(PlainManager::Instance(), first);
    first->GameObject()->Destroy();
    world.Step(1.0 / 60);

    EXPECT_FALSE(PlainManager::IsValid());
    EXPECT_FALSE(PlainManager::Exists());
    EXPECT_EQ(PlainManager::Instance(), nullptr);

    auto* second = Spawn<PlainManager>("Second");
    EXPECT_EQ(PlainManager::Instance(), second);
    EXPECT_TRUE(PlainManager::IsValid());
}

TEST_F(SingletonTest, ManagerOfAnEndedWorldIsNotAnswered) {
    {
        // The inner World ends at the brace and takes its manager with it. The lookup after it
        // must give null, not the remembered pointer.
        World earlier;
        Spawn<PlainManager>("Manager");
        ASSERT_NE(PlainManager::Instance(), nullptr);
    }
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    EXPECT_FALSE(PlainManager::IsValid());
}

TEST_F(SingletonTest, ManagerWithoutTheCreationStepIsStillFoundOnFirstAccess) {
    auto* manager = Spawn<LazyManager>("Lazy");
    // These checks must come before Instance(): neither one searches, so a manager that nobody has
    // looked up yet still reads as absent.
    EXPECT_FALSE(LazyManager::IsValid());
    EXPECT_FALSE(LazyManager::Exists());
    EXPECT_EQ(LazyManager::Instance(), manager);
}

TEST_F(SingletonTest, CreationStepMarksValidThroughTheOverridableSetter) {
    RecordingManager::validCalls.clear();
    auto* manager = Spawn<RecordingManager>("Recording");
    // Compared before any Instance() call, so the single true comes from creation and not from a
    // lookup.
    EXPECT_EQ(RecordingManager::validCalls, std::vector<bool>{true});
    EXPECT_TRUE(RecordingManager::IsValid());
    manager->GameObject()->Destroy();
    world.Step(1.0 / 60);
    EXPECT_FALSE(RecordingManager::IsValid());
}

TEST_F(SingletonTest, FirstOfSeveralWinsAndResetSearchesAgain) {
    auto* first = Spawn<PlainManager>("First");
    auto* second = Spawn<PlainManager>("Second");
    EXPECT_EQ(PlainManager::Instance(), first);

    first->GameObject()->SetActive(false);
    EXPECT_EQ(PlainManager::Instance(), first) << "a cached live manager is kept";
    // Reset() drops the remembered manager. The new search then skips First, which is inactive by
    // now, and finds Second.
    PlainManager::Reset();
    EXPECT_FALSE(PlainManager::Exists());
    EXPECT_EQ(PlainManager::Instance(), second);
}
