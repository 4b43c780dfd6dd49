/*
 * Builds an overlay node for one hint, places it over the cards or pile concerned, and runs a
 * timed routine that ends it. Create attaches the component, whose Awake finds or builds the ghost
 * holder and the frame. MoveCards, MainStack or Auto then starts the show, and each path ends in
 * Finish, which reports back and destroys the node. The overlay is scaled like the cards, so sizes
 * inside it are in unscaled card units.
 */
#include "table/HintCards.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "table/Card.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace table {

HintCards* HintCards::Create(engine::Node& parent, engine::Vector3 position) {
    // The template when there is one, else the same parts built here.
    engine::Node* node = parent.app().Service<engine::PrefabLoader>().Instantiate(TEMPLATE, &parent);
    if (!node) node = &parent.CreateChild("HintCards");
    node->SetLocalPosition(position);
    node->SetLocalScale(engine::Vector3::One());
    // The template may already carry the component, and a second one would build and run its own
    // hint.
    if (auto* existing = node->GetComponent<HintCards>()) return existing;
    return node->AddComponent<HintCards>();
}

void HintCards::Awake() {
    BuildPicture();
}

void HintCards::BuildPicture() {
    cardsTrans = node().Find(CARDS_NODE);
    if (!cardsTrans) cardsTrans = &node().CreateChild(CARDS_NODE);
    hintTrans = node().Find(FRAME_NODE);
    if (!hintTrans) {
        hintTrans = &node().CreateChild(FRAME_NODE);
        hintTrans->SetSize(
            {static_cast<float>(ShareData::CARD_WIDTH), static_cast<float>(ShareData::CARD_HEIGHT)});
        // Drawn over the ghosts.
        hintTrans->SetAsLastSibling();
    }
    hintImage = hintTrans->GetComponent<engine::Image>();
    if (!hintImage) {
        hintImage = hintTrans->AddComponent<engine::Image>(Card::CARD_ATLAS, "card_hint");
        hintImage->type = engine::Image::Type::Sliced;
    }
}

float HintCards::GhostStep(const Card& card) {
    const float s = Card::scale();
    const float spacing = card.stack ? card.stack->spacing : 0;
    return s > 0 ? spacing / s : spacing;
}

// Call it once per overlay, because it adds to the frame's present height. Three cards with a step
// of 60 add 120, and the centre moves to (2 - 120) / 2 = -59, half the growth downwards, so the
// frame covers the fan below the first card.
void HintCards::FrameCards(const Card& first, int count) {
    const float s = Card::scale();
    const engine::Vector2 size = hintTrans->size();
    const float c = GhostStep(first) * static_cast<float>(count > 0 ? count - 1 : 0);
    hintTrans->SetSize({size.x, size.y + c});
    hintTrans->SetLocalPosition({0, (2 - c) * 0.5f, 1});
    node().SetLocalScale({s, s, 1});
    node().SetLocalPosition(first.GetHintPosition());
}

void HintCards::MoveCards(const std::vector<Card*>& cards, Stack& destinationStack,
                          std::function<void()> callback) {
    // With no card to copy, the hint falls back to a frame on the destination.
    if (cards.empty() || !cards.front()) {
        MainStack(destinationStack, std::move(callback));
        return;
    }
    const float step = GhostStep(*cards.front());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& source = *cards[i];
        Card* ghost = Card::Create(*cardsTrans);
        ghost->Set(source.Id, source.Rank, source.Color, source.Style);
        // Our card element shows its back until turned.
        ghost->Flip(true, false);
        // Each ghost lies one step lower than the one before, as in the fanned pile.
        ghost->SetPosition({0, -step * static_cast<float>(i), 0});
    }
    FrameCards(*cards.front(), static_cast<int>(cards.size()));
    // The routine outlives this call, so it gets a weak reference to the pile and its own copy of
    // the callback.
    StartRoutine(MoveRoutine(destinationStack.Weak<Stack>(), std::move(callback)));
}

engine::Routine HintCards::MoveRoutine(engine::WeakRef<Stack> destination, std::function<void()> callback) {
    co_await engine::Wait(MOVE_DELAY);
    // If the pile is gone after the delay the glide is left out, but the waits still run and the
    // callback is still called.
    if (Stack* pile = destination.Get())
        engine::DOLocalMove(node(), pile->GetHintCardPosition(), MOVE_DURATION)->SetTarget(node());
    // The tween is not awaited itself; this wait covers its 0.8 seconds plus 0.3 to linger, 1.3
    // seconds in all with the delay.
    co_await engine::Wait(MOVE_DURATION + MOVE_LINGER);
    Finish(callback);
}

void HintCards::MainStack(Stack& destinationStack, std::function<void()> callback) {
    const float s = Card::scale();
    node().SetLocalScale({s, s, 1});
    node().SetLocalPosition(destinationStack.GetHintCardPosition());
    StartRoutine(ShowRoutine(STOCK_DURATION, std::move(callback)));
}

void HintCards::Auto(const std::vector<Card*>& cards, std::function<void()> callback) {
    // Without a card to frame, the overlay pulses where Create put it.
    if (!cards.empty() && cards.front()) FrameCards(*cards.front(), static_cast<int>(cards.size()));
    StartPulse();
    StartRoutine(ShowRoutine(AUTO_DURATION, std::move(callback)));
}

void HintCards::Auto(Stack& destinationStack, std::function<void()> callback) {
    const float s = Card::scale();
    node().SetLocalScale({s, s, 1});
    node().SetLocalPosition(destinationStack.GetHintCardPosition());
    StartPulse();
    StartRoutine(ShowRoutine(AUTO_DURATION, std::move(callback)));
}

void HintCards::StartPulse() {
    engine::DOColor(*hintImage, engine::Color::Clear(), AUTO_PULSE)->SetLoops(-1).SetTarget(*hintTrans);
}

engine::Routine HintCards::ShowRoutine(float seconds, std::function<void()> callback) {
    co_await engine::Wait(seconds);
    Finish(callback);
}

void HintCards::Finish(const std::function<void()>& callback) {
    // Hidden first, so the callback already finds the picture gone. The callback is kept in the
    // calling routine, so the node is destroyed last.
    node().SetActive(false);
    if (callback) callback();
    node().Destroy();
}

void HintCards::Hide() {
    // Only the two parts are switched off; the node with the running routine stays active, so
    // Finish is still reached.
    cardsTrans->SetActive(false);
    hintTrans->SetActive(false);
}

}  // namespace table
