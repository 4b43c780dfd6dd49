#pragma once
// One of the 52 cards: identity, which side shows, the pile that holds it, and its picture.
// The pile lists change at once; only the picture is animated (moves, flip, shake).

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/WeakRef.h"

namespace engine {
class Animation;
class Image;
class Node;
class Tween;
}  // namespace engine

namespace table {

class TableContext;

class Stack;
class UICardAnimCallback;

class Card : public engine::Component {
  public:
    struct Data {
        int id = 0;
        int color = 0;
        int rank = 0;
        [[nodiscard]] std::string ToString() const;
        bool operator==(const Data&) const = default;
    };

    enum class State { Idle = 0, Moving = 1, Flip = 2, Shake = 3, Drag = 4, Click = 5 };

    // Per-card save codes of the saved game.
    static constexpr int FACED_DOWN = 0;
    static constexpr int FACED_UP = 1;
    static constexpr int INVISBLE = 2;

    // Atlases of the face parts and of the theme's backs.
    static constexpr const char* CARD_ATLAS = "Textures/Card";
    static constexpr const char* BACK_ATLAS = "UI";
    static constexpr const char* DEFAULT_BACK = "g_card_back_a_small_1";

    // Clips of `cardAnimation`.
    static constexpr const char* SHOW_CLIP = "AM_Card_Show";
    static constexpr const char* SHAKE_CLIP = "AM_Card_Shake";

    // Card size in the table's reference units and the card scale, shared by all cards of the
    // current table (its context holds them; the rules engine's card sizing sets them).
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    [[nodiscard]] static float scale();

    bool isUp = false;
    Stack* stack = nullptr;
    std::string cardNum = "card_num_s{0}_{1}";
    std::string cardColorSmall = "card_color_s{0}_{1}_small";
    std::string cardColorBig = "card_color_s{0}_{1}_big";
    std::string cardColorPattern = "card_color_s{0}_{1}_{2}";
    engine::Vector3 oldPosition{};
    engine::WeakRef<engine::Node> oldParent;
    State state = State::Idle;
    engine::Image* colorSmallImage = nullptr;
    engine::Image* colorBigImage = nullptr;
    engine::Image* colorBigPattern = nullptr;
    engine::Image* rankImage = nullptr;
    engine::Node* shadow = nullptr;
    engine::Image* cardBackImage = nullptr;
    engine::Animation* cardAnimation = nullptr;
    UICardAnimCallback* animCallback = nullptr;
    engine::Node* cardImmovable = nullptr;
    int Id = 0;
    int Color = 0;
    int Rank = 0;
    int Style = 1;

    // ---- creation and identity
    // A new card element under `parent` at (0, 0, 0), scale 1.
    static Card* Create(engine::Node& parent);
    void SetTable(TableContext& table) { table_ = &table; }
    void Set(int id, int rank, int color, int style);
    void SetId(int value) { Id = value; }
    void SetRank(int value) { Rank = value; }
    void SetColor(int value);
    void SetStyle(int style);
    void SetCardBackStyle(const std::string& sprite);
    [[nodiscard]] Data GetData() const;
    [[nodiscard]] int GetStackId() const;
    [[nodiscard]] int GetIndexOnStack() const;
    [[nodiscard]] bool IsTopCard() const;
    [[nodiscard]] bool IsFirstCard() const;
    [[nodiscard]] bool IsFirstUpCard() const;
    [[nodiscard]] bool IsUp() const { return isUp; }
    void SetState(State value) { state = value; }
    [[nodiscard]] State GetState() const { return state; }
    [[nodiscard]] bool IsIdel() const { return state == State::Idle; }
    [[nodiscard]] std::string ToString() const;
    // "UICard[id:.. color:.. rank:.. style:..]", for debugging.
    [[nodiscard]] std::string DebugName() const;

    // ---- turning and animation
    void Flip(bool flip, bool anim);
    void FlipUp(bool anim) { Flip(true, anim); }
    void FlipDown(bool anim) { Flip(false, anim); }
    // The scored and recorded turn of a tableau card (and, face up, its undo).
    void FlipWithAnim();
    void Shake();
    void StopShake();
    void Reset();
    void SetShadowActive(bool active);

    // ---- placement
    void SetParent(engine::Node& parent, bool reset);
    void SetPosition(engine::Vector3 v);
    void MoveToPosition(engine::Vector3 v, std::function<void()> callback, float duration);
    void SaveOldPosition();
    void ReturnToOldPosition();
    void RemoveFromCurrentStack();

    // ---- rules and positions
    // The one placement test of the table: face-up checks, then the rules engine.
    [[nodiscard]] bool Test(const Stack& destination) const;
    [[nodiscard]] engine::Vector3 GetHintPosition() const;
    [[nodiscard]] engine::Vector3 GetMagicMovePosition() const;
    [[nodiscard]] engine::Vector3 GetScreenPosition() const;

    // ---- saving
    [[nodiscard]] int GetSaveState() const;
    void Load(int saveState);

    // The animated inner element (flip, shake).
    [[nodiscard]] engine::Node* animatedNode() const { return animNode_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    // The table this belongs to; the current table while none is set.
    [[nodiscard]] TableContext& table() const;
    TableContext* table_ = nullptr;

    void BuildPicture();
    void BuildAnimation();
    void FinishClipAtOnce();
    void SetCardImage();
    void ShakeStopCallback();
    void FlipStopCallback();
    void ShowFace(bool faceUp);

    engine::Node* animNode_ = nullptr;
    engine::Image* faceImage_ = nullptr;
    // The move under way; a new move replaces it and runs its callback at once, so no move's
    // completion is ever lost.
    std::shared_ptr<engine::Tween> moveTween_;
    std::function<void()> moveCallback_;
};

}  // namespace table
