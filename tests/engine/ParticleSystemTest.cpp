/*
 * Runs particle bursts under fixed seeds and checks their replay, pool limit, lifetimes and
 * motion. Some bursts advance with the app's frames, others by calling Simulate directly. Settings
 * come either from a struct or from JSON, where unusable values must not get through.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/App.h"

using namespace engine;

namespace {

// Returns the particles by value, because the app and its component are gone when the function
// ends.
std::vector<ParticleSystem::Particle> BurstAfter(std::uint64_t seed, int frames) {
    App app{AppOptions{.seed = seed}};
    auto& fx = *app.CreateNode("fx").AddComponent<ParticleSystem>(ParticleSystem::Settings{
        .burstCount = 30, .lifetimeMin = 0.5f, .lifetimeMax = 1.f, .startColor = {1, 0, 0, 1}});
    fx.Play();
    app.StepFrames(frames);
    return fx.particles();
}

bool Same(const std::vector<ParticleSystem::Particle>& a, const std::vector<ParticleSystem::Particle>& b) {
    if (a.size() != b.size()) return false;
    // Floats are compared exactly, since a replay from the same seed must give identical values,
    // not merely close ones.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].age != b[i].age || !(a[i].color == b[i].color))
            return false;
    return true;
}

}  // namespace

TEST(ParticleSystem, SeedReplaysTheBurstAndEveryParticleDiesWithinItsLifetime) {
    const auto a = BurstAfter(42, 20);
    // Twenty frames are about 0.33 s, short of the 0.5 s minimum lifetime, so all 30 are still
    // there.
    EXPECT_EQ(a.size(), 30u);
    EXPECT_TRUE(Same(a, BurstAfter(42, 20)));
    EXPECT_FALSE(Same(a, BurstAfter(43, 20)));
    for (const auto& p : a) {
        EXPECT_LT(p.color.a, 1.f);  // fading towards the end colour
        EXPECT_GE(p.lifetime, 0.5f);
    }

    App app{AppOptions{.seed = 3}};
    auto& fx = *app.CreateNode("fx").AddComponent<ParticleSystem>(ParticleSystem::Settings{
        .burstCount = 10, .maxParticles = 15, .lifetimeMin = 0.2f, .lifetimeMax = 0.4f});
    fx.Play();
    fx.Play();  // the pool holds 15
    EXPECT_EQ(fx.particles().size(), 15u);
    const auto* storage = fx.particles().data();
    app.StepFrames(12);  // 0.2 s: some have died, none was reallocated
    EXPECT_EQ(fx.particles().data(), storage);
    EXPECT_TRUE(fx.IsAlive());
    // 12 + 13 = 25 frames, about 0.42 s, just past the 0.4 s maximum.
    app.StepFrames(13);  // past the longest life
    EXPECT_FALSE(fx.IsAlive());
    fx.Play();
    fx.Stop();
    EXPECT_FALSE(fx.IsAlive());
}

TEST(ParticleSystem, GravityPullsAndJsonKeepsDefaultsForJunk) {
    App app{AppOptions{.seed = 5}};
    auto& fx = *app.CreateNode("fx").AddComponent<ParticleSystem>();
    ASSERT_TRUE(fx.LoadJson(nlohmann::json::parse(
        R"({"burstCount": 4, "lifetime": [4, 3], "speed": 100, "direction": 90, "spread": 0,
            "gravity": [0, -100], "startSize": "big", "sprite": "star", "maxParticles": 99999})")));
    // The lifetime range arrives reversed as [4, 3], and the smaller number still ends up as the
    // minimum.
    EXPECT_EQ(fx.settings().lifetimeMin, 3.f);
    EXPECT_EQ(fx.settings().startSize, 20.f);
    EXPECT_EQ(fx.settings().sprite, "star");
    EXPECT_LE(fx.settings().maxParticles, 4096);
    fx.Play();
    for (int i = 0; i < 60; ++i) fx.Simulate(1.f / 60);  // straight up at 100, pulled down at 100/s²
    ASSERT_EQ(fx.particles().size(), 4u);
    // After one second the height is 100·1 − ½·100·1² = 50; the tolerance of 1 leaves room for the
    // error of stepping in sixtieths.
    EXPECT_NEAR(fx.particles()[0].position.y, 100 - 50, 1.f);
    EXPECT_NEAR(fx.particles()[0].position.x, 0, 1e-3f);
    EXPECT_FALSE(fx.LoadJson(nlohmann::json("burst")));
}
