#pragma once
// A burst of card suits raining down behind the win dialog: one particle effect per suit, built from
// its template ("Prefabs/EF_PokerDown_Spades" ...) and placed just below the parent's centre.

namespace engine {
class Node;
}

namespace screens {

class UIPokerDown {
  public:
    static constexpr float kOffsetY = -65;

    // Suit 1 spades, 2 hearts, 3 clubs, 4 diamonds; any other suit (or a missing template) answers
    // none and logs "UIPokerDown Create Fail".
    static engine::Node* Create(engine::Node& parent, int suit);
    // The effect's template name for the suit, or none.
    [[nodiscard]] static const char* TemplateFor(int suit);
};

}  // namespace screens
