#pragma once
// A text drawn on the node's rect, with alignment and best-fit shrinking. Korean texts are drawn with the
// Korean font, Chinese and Japanese with the CJK font, everything else with the default font; a glyph the
// chosen font lacks comes from another of the game's fonts.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
  public:
    using Align = TextAnchor;
    enum class Style { Normal, Bold };

    // Texts do not catch the pointer unless asked, so a label never hides its button.
    Text() { SetRaycastTarget(false); }
    explicit Text(std::string text) : Text() { text_ = std::move(text); }

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text_ == text) return;
        text_ = std::move(text);
        SetWordsDirty();
    }

    int fontSize = 32;
    Align alignment = Align::MiddleCenter;
    Style style = Style::Normal;
    bool bestFit = false;  // shrink down to minSize until the text fits the rect
    int minSize = 10;
    int maxSize = 40;
    bool wrap = true;
    std::string font;                // empty: chosen by the text's script
    Color outline = Color::Clear();  // alpha 0: no outline

  private:
    std::string text_;
};

}  // namespace engine
