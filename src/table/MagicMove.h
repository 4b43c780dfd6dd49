#pragma once
// The magic wand's element: it flies to a card, wiggles and leaves; the game controller then plays
// the card. It is created hidden once and kept for the next use.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Node;
}

namespace table {

class MagicMove : public engine::Component {
  public:
    static constexpr float MOVE_DURATION = 0.5f;
    // The whole flight, from the start to the callback.
    static constexpr float FLIGHT_DURATION = 2.3f;
    // The wand's template and the name of its picture in it.
    static constexpr const char* TEMPLATE = "Prefabs/MagicMove";
    static constexpr const char* IMAGE_NODE = "MagicImage";

    engine::Node* wandRect = nullptr;
    engine::Node* magicImageRect = nullptr;

    static MagicMove* Create(engine::Node& parent, engine::Vector3 position);

    // `target` is the card's magic-move position; z = -1 brings the wand mirrored from the left.
    void MoveTo(engine::Vector3 target, std::function<void()> callback);
    void Hide();
    [[nodiscard]] bool IsMirrored() const;

  protected:
    void Awake() override;

  private:
    void BuildPicture();

    engine::SequencePtr flight_;
};

}  // namespace table
