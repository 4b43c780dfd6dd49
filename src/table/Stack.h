#pragma once
// One pile: the ordered card list (index 0 at the bottom), its fan on screen, its look by role,
// the foundation effect and its saved form. Piles know no rules; the rules engine decides.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Node;
class ParticleSystem;
}  // namespace engine

namespace table {

class TableContext;

class Card;

class Stack : public engine::Component {
  public:
    enum class SpacingDirection { NONE = 0, UP = 1, LEFT = 2, RIGHT = 3, DOWN = 4 };
    enum class ShadowStyle { NONE = 0, BOTTOM = 1, ALL = 2 };
    enum class StackType { NONE = 0, Tableau = 1, Foundation = 2, Main = 3, Discard = 4 };

    // Fan steps shared by all piles of the current table (its context holds them), set by the layout.
    [[nodiscard]] static float defaultSpacing();
    [[nodiscard]] static float defaultFaceDownSpacing();

    int id = -1;
    float spacing = 0;
    float faceDwonSpacing = 0;
    float spacingMax = 0;
    SpacingDirection spacingDirection = SpacingDirection::NONE;
    std::vector<Card*> cardList;
    ShadowStyle shadowStyle = ShadowStyle::NONE;
    StackType type = StackType::NONE;
    engine::Node* bgGo = nullptr;
    engine::Node* cardsRoot = nullptr;
    engine::Node* tableauStyle = nullptr;
    engine::Node* foundationStyle = nullptr;
    engine::Node* mainStyle = nullptr;
    // One particle burst per suit, entry suit - 1.
    std::vector<engine::ParticleSystem*> particleLists;

    // ---- creation and looks
    static Stack* Create(engine::Node& parent);
    void SetTable(TableContext& table) { table_ = &table; }
    // Also names the element "UIStack[id]".
    void SetId(int value);
    void SetStyle(StackType value);
    void SetTouchable(bool active);
    [[nodiscard]] StackType GetStackType() const { return type; }
    void SetBgImageScale(engine::Vector3 v);

    // ---- spacing and layout
    static float CalculateDownSpacing(float cardScale);
    void ApplyDefaultSpacing();
    void SetSpacingDirection(SpacingDirection value);
    void SetSpacingMax(bool isLandscape);
    void UpdateSpacing();
    void UpdateShadows();
    [[nodiscard]] float GetSpacing() const { return spacing; }
    [[nodiscard]] engine::Vector3 GetHintCardPosition() const;
    // Squeezes a tall DOWN pile to the single squeezed level; true when squeezed.
    bool FixCardSpacing();

    // ---- cards
    void AddCard(Card& card);
    void AddCardWithAnim(Card& card, std::function<void()> callback, float duration);
    void UpdateFilpState(Card& card);
    void RemoveCard(Card& card);
    [[nodiscard]] bool IsEmpty() const { return cardList.empty(); }
    [[nodiscard]] int GetSize() const { return static_cast<int>(cardList.size()); }
    [[nodiscard]] std::vector<Card*>& GetCards() { return cardList; }
    [[nodiscard]] const std::vector<Card*>& GetCards() const { return cardList; }
    [[nodiscard]] Card* GetTopCard() const;
    [[nodiscard]] Card* GetCard(int index) const;
    [[nodiscard]] Card* GetCardFromTop(int index) const;
    [[nodiscard]] int GetIndexOfCard(const Card& card) const;
    [[nodiscard]] Card* GetFirstUpCard() const;
    [[nodiscard]] int GetFirstUpCardPos() const;
    [[nodiscard]] bool IsStackCardMoving() const;
    void Reset();

    // ---- foundation effect: particles of the top card's suit after `seconds`, then the sound
    // ("se_placewincard" for 1, "se_resetdeckcard" for 2) 0.2 s later.
    void PlayOnSiteAnimation(int sound, float seconds);

    // How often the suit's particle effect (entry suit - 1) has played.
    [[nodiscard]] int ParticlePlayCount(int index) const {
        return index >= 0 && index < 4 ? particlePlays_[static_cast<std::size_t>(index)] : 0;
    }

    // ---- saving
    [[nodiscard]] std::vector<int> GetSaveData() const;
    void Load(const std::vector<int>& cardIds);

  protected:
    void Awake() override;

  private:
    // The table this belongs to; the current table while none is set.
    [[nodiscard]] TableContext& table() const;
    TableContext* table_ = nullptr;

    void BuildPicture();
    [[nodiscard]] float StepAfter(const Card& card) const;
    [[nodiscard]] float DefaultStepAfter(const Card& card) const;
    engine::Routine OnSiteRoutine(int particleIndex, int sound, float seconds);
    void PlayParticle(int particleIndex);

    engine::Image* touchImage_ = nullptr;
    std::array<int, 4> particlePlays_{};
};

using StackType = Stack::StackType;

}  // namespace table
