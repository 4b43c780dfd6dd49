#pragma once
// One tween piece set up like a template would: what it drives, from/to, duration, delay, ease,
// loops. Dialogs keep an array of these, play their appearance forwards piece by piece and close by
// playing them backwards. The tween is made on first use (or at Start with autoPlay) and kept, paused
// at either end, until DOKill or the component dies.

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
  public:
    enum class Type { Move, LocalMove, AnchorPos, Scale, Rotate, Fade, CanvasGroupFade, Color, Fill };

    struct Settings {
        Type type = Type::LocalMove;
        Vector3 to{};                 // Move, LocalMove, AnchorPos (x, y), Scale
        std::optional<Vector3> from;  // empty: where the node is when the tween starts
        float toValue = 0;            // Rotate (degrees), Fade, CanvasGroupFade, Fill
        std::optional<float> fromValue;
        Color toColor = Color::White();  // Color
        std::optional<Color> fromColor;
        bool relative = false;  // to is an offset from the start value
        float duration = 1;
        float delay = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1: endless
        LoopType loopType = LoopType::Restart;
        bool autoPlay = true;
    };

    TweenAnimation() = default;
    explicit TweenAnimation(Settings settings) : settings_(std::move(settings)) {}

    void Configure(Settings settings);
    [[nodiscard]] const Settings& settings() const { return settings_; }
    // {"type": "Fade", "to": 1, "from": 0, "duration", "delay", "ease": "OutBack", "loops",
    //  "loopType": "Yoyo", "relative", "autoPlay"}. Missing or mistyped fields keep their defaults
    // (logged); answers false for a document that is not an object or an unknown type.
    bool LoadJson(const nlohmann::json& json);
    static std::optional<Settings> SettingsFromJson(const nlohmann::json& json);

    void DOPlayForward();
    void DOPlayBackwards();
    void DORestart();
    void DOPause();
    void DOKill();
    // Delay plus every loop; an endless piece counts one loop so a dialog waiting on it moves on.
    [[nodiscard]] float GetDuration() const;
    [[nodiscard]] const TweenPtr& tween() const { return tween_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Tween* EnsureTween();
    TweenPtr MakeTween();

    Settings settings_;
    TweenPtr tween_;
};

}  // namespace engine
