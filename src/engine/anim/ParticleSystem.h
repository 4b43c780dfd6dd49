#pragma once
// A headless particle burst: Play() emits a burst into a pool sized once, Update moves the live
// particles in the node's local space and retires them at the end of their life. The renderer draws
// particles() with the sprite. Draws come from the app's random source, so a seed replays a burst.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    struct Settings {
        int burstCount = 20;
        int maxParticles = 0;                         // pool size; 0: burstCount
        float lifetimeMin = 0.5f, lifetimeMax = 1.f;  // seconds
        float speedMin = 100, speedMax = 200;         // units a second
        float direction = 90;                         // degrees, 90 = up
        float spread = 360;                           // degrees around the direction
        Vector2 gravity{0, -500};                     // units a second squared
        float startSize = 20, endSize = 0;
        Color startColor = Color::White();
        Color endColor = Color::Clear();
        std::string atlas, sprite;
        bool playOnStart = false;
    };
    struct Particle {
        Vector2 position;  // local to the node
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0;
        Color color;
    };

    ParticleSystem() { Configure({}); }
    explicit ParticleSystem(Settings settings) { Configure(std::move(settings)); }

    void Configure(Settings settings);
    [[nodiscard]] const Settings& settings() const { return settings_; }
    // {"burstCount", "maxParticles", "lifetime": [min, max], "speed": [min, max], "direction",
    //  "spread", "gravity": [x, y], "startSize", "endSize", "startColor": [r, g, b, a], "endColor",
    //  "atlas", "sprite", "playOnStart"}: missing or mistyped fields keep their defaults.
    bool LoadJson(const nlohmann::json& json);
    static std::optional<Settings> SettingsFromJson(const nlohmann::json& json);

    // Emits one burst (as many as the pool still holds).
    void Play();
    // Ends the effect at once: every particle goes.
    void Stop();
    [[nodiscard]] bool IsAlive() const { return !particles_.empty(); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Advances the live particles by dt (Update does this with the frame time).
    void Simulate(float dt);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Emit(Particle& p);

    Settings settings_;
    std::vector<Particle> particles_;  // the live ones, capacity reserved once
};

}  // namespace engine
