/*
 * Runs a burst from settings to the last dead particle. Configure puts the settings in order and
 * reserves the pool, Play fills free places through Emit, and Update has Simulate age, move and
 * recolor what is alive. particles_ holds live particles only, so its size tells whether the
 * effect still runs. Both Play and Update mark the app changed, as nothing else reports the
 * movement.
 */
#include "engine/anim/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/App.h"
#include "engine/anim/JsonFields.h"

namespace engine {
namespace {

constexpr int kMaxPool = 4096;  // a template cannot ask for an unbounded pool

// A single number sets both ends, and a reversed pair is put in order: 2 gives 2 to 2, [3, 1]
// gives 1 to 3. Other shapes leave the defaults.
void ReadRange(const nlohmann::json& json, const char* key, float& min, float& max) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_number()) {
        min = max = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        min = (*it)[0].get<float>();
        max = (*it)[1].get<float>();
    }
    if (min > max) std::swap(min, max);
}

}  // namespace

void ParticleSystem::Configure(Settings settings) {
    settings_ = std::move(settings);
    settings_.burstCount = std::clamp(settings_.burstCount, 0, kMaxPool);
    settings_.maxParticles = std::clamp(settings_.maxParticles, 0, kMaxPool);
    if (settings_.lifetimeMin > settings_.lifetimeMax)
        std::swap(settings_.lifetimeMin, settings_.lifetimeMax);
    if (settings_.speedMin > settings_.speedMax) std::swap(settings_.speedMin, settings_.speedMax);
    // With maxParticles at 0 the pool fits one burst; a larger value lets bursts overlap.
    const int pool = settings_.maxParticles > 0 ? settings_.maxParticles : settings_.burstCount;
    particles_.clear();
    particles_.reserve(std::size_t(pool));
}

std::optional<ParticleSystem::Settings> ParticleSystem::SettingsFromJson(const nlohmann::json& json) {
    namespace f = json_fields;
    if (!json.is_object()) return std::nullopt;
    Settings s;
    s.burstCount = f::Int(json, "burstCount", s.burstCount);
    s.maxParticles = f::Int(json, "maxParticles", s.maxParticles);
    ReadRange(json, "lifetime", s.lifetimeMin, s.lifetimeMax);
    ReadRange(json, "speed", s.speedMin, s.speedMax);
    s.direction = f::Float(json, "direction", s.direction);
    s.spread = f::Float(json, "spread", s.spread);
    if (auto it = json.find("gravity"); it != json.end()) {
        // Starts from the default, so [5] changes x and keeps y. The is_array check below turns
        // down a single number, which ReadVector3 would spread over both axes.
        Vector3 g(s.gravity, 0);
        if (f::ReadVector3(*it, g) && it->is_array()) s.gravity = g.xy();
    }
    s.startSize = f::Float(json, "startSize", s.startSize);
    s.endSize = f::Float(json, "endSize", s.endSize);
    if (auto it = json.find("startColor"); it != json.end()) f::ReadColor(*it, s.startColor);
    if (auto it = json.find("endColor"); it != json.end()) f::ReadColor(*it, s.endColor);
    s.atlas = f::String(json, "atlas");
    s.sprite = f::String(json, "sprite");
    s.playOnStart = f::Bool(json, "playOnStart", false);
    return s;
}

bool ParticleSystem::LoadJson(const nlohmann::json& json) {
    auto settings = SettingsFromJson(json);
    if (!settings) return false;
    Configure(std::move(*settings));
    return true;
}

void ParticleSystem::Start() {
    if (settings_.playOnStart) Play();
}

void ParticleSystem::Play() {
    // Counting by capacity means emplace_back never reallocates. With a capacity of 50 and bursts
    // of 20, a third Play while all are alive adds only 10.
    const std::size_t room = particles_.capacity() - particles_.size();
    const std::size_t count = std::min(room, std::size_t(settings_.burstCount));
    for (std::size_t i = 0; i < count; ++i) Emit(particles_.emplace_back());
    if (count > 0) app().MarkChanged();
}

void ParticleSystem::Stop() {
    // Must come before the clear, after which IsAlive() would be false and the removal would go
    // unreported.
    if (IsAlive() && attached()) app().MarkChanged();
    particles_.clear();
}

void ParticleSystem::Emit(Particle& p) {
    auto& random = app().random();
    // Half the spread lies on each side: direction 90 and spread 40 give angles from 70 to 110.
    const float degrees = settings_.direction + random.Range(-settings_.spread / 2, settings_.spread / 2);
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float speed = random.Range(settings_.speedMin, settings_.speedMax);
    p.position = {};
    p.velocity = Vector2{std::cos(radians), std::sin(radians)} * speed;
    p.age = 0;
    // The floor keeps Simulate from dividing by zero when the settings ask for a lifetime of 0.
    p.lifetime = std::max(1e-3f, random.Range(settings_.lifetimeMin, settings_.lifetimeMax));
    p.size = settings_.startSize;
    p.color = settings_.startColor;
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    Simulate(app().clock().deltaTime());
    app().MarkChanged();  // particles move without a node or graphic setter
}

void ParticleSystem::Simulate(float dt) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and has not had this step yet, so i stays where it
            // is to process it next.
            p = particles_.back();  // order does not matter for additive bursts
            particles_.pop_back();
            continue;
        }
        // Velocity changes first and the move uses the new value: 100 up with gravity -500 and dt
        // 0.1 becomes 50, a move of 5.
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        // Dead particles have already left, so t stays below 1. At age 0.25 of 1, a size going
        // from 20 to 0 is 15.
        const float t = p.age / p.lifetime;
        p.size = settings_.startSize + (settings_.endSize - settings_.startSize) * t;
        p.color = Color::Lerp(settings_.startColor, settings_.endColor, t);
        ++i;
    }
}

}  // namespace engine
