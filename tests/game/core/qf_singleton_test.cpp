/*
 * Runs a self-creating singleton inside a real World. The first Instance() adopts a component
 * already in the scene or makes a new object for it, and once that object is destroyed the lookup
 * stays null. Instance() is static, so its state is shared between tests, and the fixture clears
 * it before and after each one. A separate test pins how type names are shortened.
 */
#include "game/core/qf_singleton.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::World;

namespace QuillfenSDK {
namespace typename_probe {
struct Item {};
template <class T>
struct Box {};
}  // namespace typename_probe

namespace {

class ProbeService : public QF_Singleton<ProbeService> {};

class QFSingletonTest : public ::testing::Test {
  protected:
    void SetUp() override { ProbeService::ResetForTests(); }
    void TearDown() override { ProbeService::ResetForTests(); }
    World world;
};

}  // namespace

TEST_F(QFSingletonTest, MissingManagerIsCreatedOnceAndNamedAfterItsType) {
    ProbeService* service = ProbeService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GameObject()->Name(), "ProbeService");
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(ProbeService::Instance(), service);
    // Still one object, so the second lookup returned the first manager without creating another.
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_TRUE(ProbeService::Exists());
}

TEST_F(QFSingletonTest, ManagerAlreadyInTheSceneIsUsed) {
    auto* placed = GameObject::Create("Services")->AddComponent<ProbeService>();
    EXPECT_EQ(ProbeService::Instance(), placed);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(QFSingletonTest, AfterTheManagerIsDestroyedInstanceStaysEmpty) {
    ProbeService::Instance()->GameObject()->Destroy();
    world.Step(1.0 / 60);
    EXPECT_EQ(ProbeService::Instance(), nullptr);
    EXPECT_FALSE(ProbeService::Exists());

    // Not even a manager placed afterwards brings it back, nor is a new one made.
    GameObject::Create("Late")->AddComponent<ProbeService>();
    // Counted after "Late" is placed, so the comparison below catches only an object added by the
    // lookup itself.
    size_t objects = world.ObjectCount();
    EXPECT_EQ(ProbeService::Instance(), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);
}

TEST(QFReadableTypeName, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(ReadableTypeName(typeid(ProbeService)), "ProbeService");
    EXPECT_EQ(ReadableTypeName(typeid(int)), "int");
    EXPECT_EQ(ReadableTypeName(typeid(typename_probe::Item)), "Item");
    // Box loses its own namespaces, while the argument inside the brackets keeps its full path.
    EXPECT_EQ(ReadableTypeName(typeid(typename_probe::Box<typename_probe::Item>)),
              "Box<QuillfenSDK::typename_probe::Item>");
}

}  // namespace QuillfenSDK
