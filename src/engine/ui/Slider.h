#pragma once
// A horizontal slider: a value from 0 (left) to 1 (right) set by dragging across its rect. Its fill
// image (Type Filled) shows the value and its handle sits at the value along the track.

#include <string>

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
  public:
    UIEvent<float> onValueChanged;
    std::string fillPath = "Fill";      // child with the fill image
    std::string handlePath = "Handle";  // child placed at the value

    [[nodiscard]] float value() const { return value_; }
    // Clamped to 0..1; calls onValueChanged when the value really changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value under a screen point: its place across the slider's own rect.
    [[nodiscard]] float ValueAt(Vector2 screenPoint) const;

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

  protected:
    void Start() override { Show(); }

  private:
    void Set(float v, bool notify);
    void Show();

    float value_ = 0;
};

}  // namespace engine
