#pragma once
// A sprite drawn on the node's rect: tinted, optionally nine-sliced, tiled or partly filled.
// The sprite is named by its atlas and frame ("Textures/Card", "card_num_s1_1"); a name the atlas
// lacks leaves the image empty, which draws nothing.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where a fill starts: for Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // radial fills 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    Image() = default;
    Image(std::string atlas, std::string sprite) : atlas_(std::move(atlas)), sprite_(std::move(sprite)) {}

    [[nodiscard]] const std::string& atlas() const { return atlas_; }
    [[nodiscard]] const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string atlas, std::string sprite) {
        Set(atlas_, std::move(atlas));
        Set(sprite_, std::move(sprite));
    }
    void SetSprite(std::string sprite) { Set(sprite_, std::move(sprite)); }
    void ClearSprite() { Set(sprite_, std::string()); }
    [[nodiscard]] bool hasSprite() const { return !sprite_.empty(); }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1;  // 0..1, for Type::Filled
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Without a sprite an image draws nothing, unless it is a plain colour panel.
    bool solidColor = false;

    [[nodiscard]] float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { Set(fillAmount, v < 0 ? 0.f : (v > 1 ? 1.f : v)); }

  private:
    std::string atlas_;
    std::string sprite_;
};

}  // namespace engine
