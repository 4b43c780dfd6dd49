#pragma once
// One shown hint: ghost copies of the cards gliding to their destination, a frame on the stock, or
// the automatic hint's pulsing frame. Each hint makes its own overlay and destroys it at the end.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace table {

class Card;
class Stack;

class HintCards : public engine::Component {
  public:
    static constexpr float MOVE_DELAY = 0.2f;
    static constexpr float MOVE_DURATION = 0.8f;
    static constexpr float MOVE_LINGER = 0.3f;
    static constexpr float STOCK_DURATION = 0.7f;
    static constexpr float AUTO_PULSE = 1.3f;
    static constexpr float AUTO_DURATION = 3.f;
    // The overlay's template and the names of its parts in it.
    static constexpr const char* TEMPLATE = "Prefabs/HintCards";
    static constexpr const char* CARDS_NODE = "Cards";
    static constexpr const char* FRAME_NODE = "Hint";

    engine::Node* cardsTrans = nullptr;
    engine::Node* hintTrans = nullptr;
    engine::Image* hintImage = nullptr;

    static HintCards* Create(engine::Node& parent, engine::Vector3 position);

    void MoveCards(const std::vector<Card*>& cards, Stack& destinationStack, std::function<void()> callback);
    void MainStack(Stack& destinationStack, std::function<void()> callback);
    void Auto(const std::vector<Card*>& cards, std::function<void()> callback);
    void Auto(Stack& destinationStack, std::function<void()> callback);
    // Cancels the picture of a hint (a press on the table); the hint still ends on its own.
    void Hide();

  protected:
    void Awake() override;

  private:
    void BuildPicture();
    // Sizes the frame around `count` fanned cards of `first`'s pile and puts the overlay on it.
    void FrameCards(const Card& first, int count);
    [[nodiscard]] static float GhostStep(const Card& card);
    engine::Routine MoveRoutine(engine::WeakRef<Stack> destination, std::function<void()> callback);
    engine::Routine ShowRoutine(float seconds, std::function<void()> callback);
    void Finish(const std::function<void()>& callback);
    void StartPulse();

    engine::Vector2 frameSize_{};
};

}  // namespace table
