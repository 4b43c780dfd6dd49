#pragma once
// A counting text: from 0 up to its target over a duration, advanced at every fixed step, shown as a
// plain number or as minutes and seconds. Drives the Text on its own node.

#include <string>

#include "engine/Component.h"

namespace screens {

class UIIncText : public engine::Component {
  public:
    enum class Types { numeric = 0, time = 1 };

    int targetValue = 0;
    Types textType = Types::numeric;
    float ticker = 0;  // seconds counted so far
    float duration = 0;
    bool start = false;
    int currentValue = 0;

    // Counts from 0 to targetValue over `seconds`.
    void StartCount(float seconds);
    // Stops and shows "0".
    void ResetValue();
    // The text for `value` in this counter's kind: "1234" or "mm:ss".
    [[nodiscard]] std::string Format(int value) const;
    [[nodiscard]] bool IsCounting() const { return start; }

    // One counting step of `dt` seconds (FixedUpdate runs it with the fixed step).
    void Tick(float dt);

  protected:
    void Awake() override;
    void FixedUpdate() override;

  private:
    void Show(int value);
};

}  // namespace screens
