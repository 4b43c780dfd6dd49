/*
 * Turns a suit number into a particle effect under the parent. Create leaves the range check to
 * TemplateFor, so suit 0 or 5 gives no name and nothing is instantiated.
 */
#include "screens/UIPokerDown.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "screens/dialogs/DialogTemplate.h"

namespace screens {

const char* UIPokerDown::TemplateFor(int suit) {
    switch (suit) {
        case 1:
            return "EF_PokerDown_Spades";
        case 2:
            return "EF_PokerDown_Hearts";
        case 3:
            return "EF_PokerDown_Clubs";
        case 4:
            return "EF_PokerDown_Diamonds";
        default:
            return nullptr;
    }
}

engine::Node* UIPokerDown::Create(engine::Node& parent, int suit) {
    const char* name = TemplateFor(suit);
    engine::Node* effect = name ? DialogTemplate::Instantiate(parent, name) : nullptr;
    if (!effect) {
        engine::Log::Error("UIPokerDown Create Fail");
        return nullptr;
    }
    // Must follow Instantiate, which sets the position to zero itself.
    effect->SetLocalPosition({0, kOffsetY, 0});
    return effect;
}

}  // namespace screens
