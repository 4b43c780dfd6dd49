/*
 * Passes the end events of a card's shake and flip clips on to whichever callbacks are set at that
 * moment.
 */
#include "table/UICardAnimCallback.h"

#include "engine/anim/Animation.h"

namespace table {

void UICardAnimCallback::Bind(engine::Animation& animation) {
    // Weak, so a player that outlives this component calls nothing.
    animation.SetEventHandler(SHAKE_STOP_EVENT, [self = Weak<UICardAnimCallback>()] {
        if (auto* c = self.Get()) c->OnShakeStop();
    });
    animation.SetEventHandler(FLIP_STOP_EVENT, [self = Weak<UICardAnimCallback>()] {
        if (auto* c = self.Get()) c->OnFlipStop();
    });
}

void UICardAnimCallback::OnShakeStop() {
    // Calling an empty std::function throws, so a clip nobody waits for must be skipped here.
    if (shakeCallback) shakeCallback();
}

void UICardAnimCallback::OnFlipStop() {
    if (flipCallback) flipCallback();
}

}  // namespace table
