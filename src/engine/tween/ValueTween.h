#pragma once
// A tween of one value (float, Vector2, Vector3 or Color) through a getter and a setter. The getter is
// read once, at the start, unless a start value was given; with relative, the target is an offset
// from that start value.

#include <functional>
#include <utility>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
inline float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}
inline Color LerpValue(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline float AddValue(float a, float b) {
    return a + b;
}
inline Vector2 AddValue(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 AddValue(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color AddValue(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace detail

template <class V>
class ValueTween final : public Tween {
  public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    ValueTween(Getter getter, Setter setter, V to, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {
        SetDurationSeconds(duration);
    }

    // Starts from this value instead of the one found at the start.
    ValueTween& SetFrom(V from) {
        from_ = from;
        hasFrom_ = true;
        return *this;
    }
    ValueTween& SetRelative(bool relative) {
        relative_ = relative;
        return *this;
    }
    [[nodiscard]] V startValue() const { return from_; }
    [[nodiscard]] V endValue() const { return end_; }

  protected:
    void CaptureStart() override {
        if (!hasFrom_ && getter_) from_ = getter_();
        end_ = relative_ ? detail::AddValue(from_, to_) : to_;
    }
    void ApplyEased(float eased) override {
        if (setter_) setter_(detail::LerpValue(from_, end_, eased));
    }

  private:
    Getter getter_;
    Setter setter_;
    V to_{};
    V from_{};
    V end_{};
    bool hasFrom_ = false;
    bool relative_ = false;
};

}  // namespace engine
