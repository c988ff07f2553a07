/*
 * Steps a small world and checks which particles the simulator emits, keeps and drops. A test
 * makes an object with a ParticleSystem, changes its settings, calls Play and then runs frames;
 * results are read from the simulator's live count and its emitters, not from the system. World
 * time drives ageing, so several tests run many world frames and then update the simulator just
 * once. Particles belong to the simulator, which is why they can outlast the system that emitted
 * them.
 */
#include "engine/render/particle_simulator.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Objects are created without naming a world, and the tests rely on them landing in the fixture's
// one. The simulator only sees that world when Update is called.
class ParticleSimulatorTest : public ::testing::Test {
  protected:
    ParticleSystem* Make(glm::vec3 position) {
        GameObject* o = GameObject::Create("fx");
        o->Transform().SetPosition(position);
        return o->AddComponent<ParticleSystem>();
    }
    // One frame of the game, then the renderer's look at it.
    void Frame(double dt = 1.0 / 60.0) {
        // The world moves first, so the update sees this frame's time and positions, and a system
        // played just before Frame shows its burst in the same call.
        world.Step(dt);
        sim.Update(world);
    }
    size_t Live() const { return sim.LiveCount(); }

    World world;
    ParticleSimulator sim;
};
}  // namespace

TEST_F(ParticleSimulatorTest, PlayBurstsOnceAndTheParticlesLiveTheirLifetime) {
    ParticleSystem* fx = Make({1, 2, 3});
    fx->settings.burstCount = 12;
    fx->settings.lifetime = 0.5f;
    Frame();
    EXPECT_EQ(Live(), 0u) << "nothing before Play";
    fx->Play();
    Frame();
    EXPECT_EQ(Live(), 12u);
    for (const Particle& p : sim.Emitters()[0].particles) {
        EXPECT_EQ(p.origin, glm::vec3(1, 2, 3));
        EXPECT_GT(p.velocity.y, 0.0f) << "a burst fountains upwards";
        EXPECT_LE(p.lifetime, 0.5f);
    }
    Frame();
    EXPECT_EQ(Live(), 12u) << "one burst per Play, not per frame";
    // The simulator misses all these frames and gets one update at the end, so particles must
    // expire by the clock and not by the number of updates.
    world.RunFrames(40);
    sim.Update(world);
    EXPECT_EQ(Live(), 0u) << "all gone after their lifetime";
}

TEST_F(ParticleSimulatorTest, PlayingAgainBurstsAgain) {
    ParticleSystem* fx = Make({0, 0, 0});
    fx->settings.burstCount = 5;
    fx->settings.lifetime = 2.0f;
    fx->Play();
    Frame();
    // An extra frame without Play, so the total of 10 also shows that the first call was used up
    // by one burst.
    Frame();
    fx->Play();
    Frame();
    // Three frames are far shorter than the 2 second lifetime, so the first five are still there
    // beside the second five.
    EXPECT_EQ(Live(), 10u);
}

TEST_F(ParticleSimulatorTest, LoopingBurstRepeatsEachLifetime) {
    ParticleSystem* fx = Make({0, 0, 0});
    fx->settings.burstCount = 3;
    fx->settings.lifetime = 0.25f;
    fx->settings.loop = true;
    fx->Play();
    int emitted = 0;
    size_t before = 0;
    // 61 frames of 1/60 second reach just past one second, far enough to include the burst due at
    // 1.0.
    for (int i = 0; i < 61; ++i) {
        Frame();
        // Only a rise in the live count is seen, so deaths in the same frame as a burst can hide
        // part of it.
        if (Live() > before)
            emitted += static_cast<int>(Live() - before);
        before = Live();
    }
    // About one second: bursts at 0, 0.25, 0.5, 0.75 and 1.0.
    EXPECT_GE(emitted, 12);
    // Five bursts of 3 make 15; the lower limit of 12 leaves room for one burst falling outside
    // the window or being masked by deaths.
    EXPECT_LE(emitted, 15);
}

// At 60 per second and 60 frames per second the stream gives about one particle a frame, and a 10
// second lifetime means none is lost, so 30 moving frames leave about 30.
TEST_F(ParticleSimulatorTest, StreamEmitsAtItsRateAlongThePathTheObjectMoved) {
    ParticleSystem* trail = Make({0, 0, 0});
    trail->settings.burstCount = 0;
    trail->settings.ratePerSecond = 60.0f;
    trail->settings.lifetime = 10.0f;
    trail->settings.loop = true;
    trail->Play();
    // One frame at rest gives the simulator a starting position before the object moves.
    Frame();
    for (int i = 1; i <= 30; ++i) {
        trail->Transform().SetPosition({static_cast<float>(i) * 0.1f, 0, 0});
        Frame();
    }
    ASSERT_NEAR(static_cast<double>(Live()), 30.0, 1.0);
    // Left behind along the way, not all at the current position.
    float minX = 100, maxX = -100;
    for (const Particle& p : sim.Emitters()[0].particles) {
        minX = std::min(minX, p.origin.x);
        maxX = std::max(maxX, p.origin.x);
    }
    // The object travels from x = 0 to 3, so these limits ask for particles from the first and the
    // last few steps.
    EXPECT_LT(minX, 0.3f);
    EXPECT_GT(maxX, 2.7f);
}

TEST_F(ParticleSimulatorTest, ParticlesOutliveAStoppedOrDeactivatedSystem) {
    ParticleSystem* trail = Make({0, 0, 0});
    trail->settings.burstCount = 0;
    trail->settings.ratePerSecond = 30.0f;
    trail->settings.lifetime = 1.0f;
    trail->settings.loop = true;
    trail->Play();
    // A third of a second at 30 per second gives about ten particles, well above the five asked
    // for below.
    for (int i = 0; i < 20; ++i)
        Frame();
    size_t live = Live();
    ASSERT_GT(live, 5u);
    trail->GameObject()->SetActive(false);
    Frame();
    // The margin of two allows for particles whose time runs out in this frame.
    EXPECT_GE(Live(), live - 2) << "what was emitted stays";
    world.RunFrames(70);
    sim.Update(world);
    EXPECT_EQ(Live(), 0u);

    // Back on after moving away: no streak from where it was.
    trail->Transform().SetPosition({50, 0, 0});
    trail->GameObject()->SetActive(true);
    // At 30 per second one frame is worth half a particle, so it takes two to emit one. The list
    // was empty before, so whatever is in it now was emitted after the move.
    Frame();
    Frame();
    for (const Particle& p : sim.Emitters()[0].particles)
        EXPECT_GT(p.origin.x, 49.0f);
}

TEST_F(ParticleSimulatorTest, PausedGameFreezesEffects) {
    ParticleSystem* fx = Make({0, 0, 0});
    fx->settings.burstCount = 4;
    fx->settings.lifetime = 0.5f;
    fx->Play();
    Frame();
    world.SetTimeScale(0.0);
    // Two seconds of frames would outlast the 0.5 second lifetime four times over, so all four
    // survive only if ageing follows scaled time.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(Live(), 4u);
}

TEST_F(ParticleSimulatorTest, SystemDestroyedMidEffectLetsItsParticlesFinish) {
    ParticleSystem* fx = Make({0, 0, 0});
    fx->settings.burstCount = 6;
    fx->settings.lifetime = 0.5f;
    fx->Play();
    Frame();
    fx->GameObject()->Destroy();
    // The system is gone from here on, so the simulator has to finish the effect from its own copy
    // of the particles.
    Frame();
    EXPECT_EQ(Live(), 6u);
    world.RunFrames(40);
    sim.Update(world);
    EXPECT_EQ(Live(), 0u);
    // The emitter entry goes with its last particle, so destroyed systems do not pile up in the
    // list.
    EXPECT_TRUE(sim.Emitters().empty());
}

TEST_F(ParticleSimulatorTest, ParticleFollowsItsThrowUnderGravity) {
    // Born at time 1 with a lifetime of 1 and a pull of -10 along y. At time 1.5 its age is 0.5: x
    // = 2 * 0.5 = 1, and y = 1 + 3 * 0.5 - 0.5 * 10 * 0.25 = 1.25. At 1.25 a quarter of its life
    // is over.
    Particle p{{0, 1, 0}, {2, 3, 0}, 1.0, 1.0f, 0.1f, -10.0f, glm::vec4(1)};
    glm::vec3 at = ParticleSimulator::PositionAt(p, 1.5);
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f + 1.5f - 1.25f, 1e-5f);
    EXPECT_NEAR(ParticleSimulator::LifeFraction(p, 1.25), 0.25f, 1e-6f);
}
