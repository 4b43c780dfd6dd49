/*
 * Splits a card game into shared checks and queries in a base class and virtual hooks that a
 * subclass fills in. Callers go through the non-virtual entry points, some of which, such as
 * MainStackTouch, forward straight to a hook. The pile roles start at -1, so a subclass has to
 * configure them before the queries are of use; Klondike does this in its constructor. Settings
 * and flags are plain public fields, while piles and cards belong to the table context, which the
 * engine reaches through a stored reference.
 */
#pragma once
// The rules engine: pile roles, the generic placement test, card and pile sizing, the automatic-play
// flag, and the operations a concrete game fills in. Klondike is the one concrete game.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "table/CardAndStack.h"
#include "table/Stack.h"

namespace engine {
class Node;
}

namespace table {

class Card;
class TableContext;

// A role the concrete game never configured was asked for.
class CardGameException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CardGame {
  public:
    // Klondike tests its columns with ALTERNATING_COLOR and its foundations with SAME_FAMILY.
    enum class PlayMode { SAME_COLOR = 0, ALTERNATING_COLOR = 1, DOESNT_MATTER = 2, SAME_FAMILY = 3 };
    enum class PlayMode2 { SAME_VALUE_AND_COLOR = 0, SAME_VALUE_AND_FAMILY = 1, SAME_VALUE = 2 };
    // Klondike builds columns down from rank 13 with DESCENDING and foundations up from rank 1
    // with ASCENDING.
    enum class PlayMode3 { ASCENDING = 0, DESCENDING = 1 };

    // Keeps a reference to the context, so the context must outlive the engine.
    explicit CardGame(TableContext& context) : context_(context) {}
    virtual ~CardGame() = default;
    CardGame(const CardGame&) = delete;
    CardGame& operator=(const CardGame&) = delete;

    // Klondike reads this with card id / 13, so each entry colours thirteen cards in a row: card
    // 27 takes entry 2, which is 3 by default. A deck of 52 cards needs four entries here.
    std::vector<int> cardDrawablesOrder{1, 2, 3, 4};
    // In the three id lists below, a lone -1 means the role is not configured. It is not a pile
    // index, so code that walks a list has to skip negative ids, as HintAuto does.
    std::vector<int> discardStackIDs{-1};
    std::vector<int> mainStackIDs{-1};
    std::vector<int> foundationStackIDs{-1};
    int lastTableauID = -1;
    int lastFoundationID = -1;
    int dealFromID = -1;
    int firstMainStackID = -1;
    int firstDiscardStackID = -1;
    bool hasMainStacks = false;
    bool hasFoundationStacks = false;
    bool hasDiscardStacks = false;
    std::optional<std::vector<Stack::SpacingDirection>> directions;
    PlayMode mixCardsPlayMode = PlayMode::DOESNT_MATTER;
    // Klondike holds this true from the start of the deal until its routine has finished.
    // IsAutoPlay and IsUpdateGamePlay both return this one flag.
    bool isAutoPlay = false;

    // ---- pile roles (they rely on the index order tableau, foundations, discard, main)
    [[nodiscard]] bool MainStacksContain(int id) const;
    [[nodiscard]] bool DiscardStacksContain(int id) const;
    [[nodiscard]] bool FoundationStacksContain(int id) const;

    // ---- the concrete game
    virtual void InitCardAndStack(engine::Node& parent) = 0;
    // May return before the cards are out: Klondike only starts a routine here and signals the end
    // through the DealFinished event.
    virtual void DealCards() = 0;
    virtual void SetStacks(bool isLandscape) = 0;
    virtual void LoadCards() = 0;
    // Returns the pile the card should go to, or null when no pile takes it.
    virtual Stack* DoubleTapTest(Card& card) = 0;
    virtual bool CardTest(const Stack& stack, const Card& card) = 0;
    // The result is a code chosen by the game, and MainStackTouch hands it on unchanged.
    virtual int OnMainStackTouch() = 0;
    virtual bool WinTest() = 0;
    // The list carries the cards already offered from one search to the next; Hint adds each card
    // it shows. An empty optional means there is nothing to suggest.
    virtual std::optional<CardAndStack> HintTest(std::vector<Card*>& visited) = 0;
    virtual bool AddCardToMovementGameTest(const Card& card) = 0;
    // The two id lists give the pile left and the pile reached. For an undo, GameScore passes them
    // in the direction of the original move and subtracts the result.
    virtual int AddPointsToScore(const std::vector<Card*>& cards, const std::vector<int>& originIDs,
                                 const std::vector<int>& destinationIDs, bool isUndoMovement) = 0;
    virtual void Load() {}
    virtual void Save() {}
    virtual void TestAfterMove() {}
    virtual void AfterUndo() {}
    virtual void OnGameEnd() {}
    // GameScore::Undo takes this off the score; with the default of 0 an undo press still costs
    // one step.
    virtual int UndoCostScore() { return 0; }
    virtual bool AutoCompleteStartTest() { return false; }
    // Yields one move per call, so a caller has to ask again after carrying it out, until the
    // result is empty.
    virtual std::optional<CardAndStack> AutoCompletePhaseTwo() { return std::nullopt; }
    virtual void CheckEmptyDiscardStack() {}

    // ---- configuration
    void SetNumberOfDecks(int number);
    void SetNumberOfStacks(int number);
    void SetMainStackIDs(std::vector<int> IDs);
    void SetFoundationStackIDs(std::vector<int> IDs);
    void SetTableauStackIDs(const std::vector<int>& IDs);
    void SetDiscardStackIDs(std::vector<int> IDs);
    void SetDirections(const std::vector<int>& newDirections);
    void SetMixingCardsPlayMode(PlayMode mode) { mixCardsPlayMode = mode; }
    // Throws "Card families can be between 1 and 4".
    void SetCardFamilies(int p1, int p2, int p3, int p4);

    // ---- queries (they throw when the role was never configured)
    [[nodiscard]] Stack& GetMainStack() const;
    [[nodiscard]] const std::vector<int>& GetMainStackIDs() const { return mainStackIDs; }
    [[nodiscard]] Stack& GetDealStack() const;
    [[nodiscard]] Stack& GetDiscardStack() const;
    [[nodiscard]] int GetLastTableauId() const;
    [[nodiscard]] Stack& GetLastTableauStack() const;
    void SetLastTableauID(int id) { lastTableauID = id; }
    [[nodiscard]] const std::vector<int>& GetFoundationStackIDs() const { return foundationStackIDs; }
    [[nodiscard]] int GetLastFoundationID() const { return lastFoundationID; }
    [[nodiscard]] bool HasMainStacks() const { return hasMainStacks; }
    [[nodiscard]] bool HasFoundationStacks() const { return hasFoundationStacks; }
    [[nodiscard]] bool HasDiscardStacks() const { return hasDiscardStacks; }
    void SetAutoPlay(bool autoPlay) { isAutoPlay = autoPlay; }
    [[nodiscard]] bool IsAutoPlay() const { return isAutoPlay; }
    [[nodiscard]] bool IsUpdateGamePlay() const { return isAutoPlay; }

    // The table this engine plays on.
    [[nodiscard]] TableContext& context() const { return context_; }

    // ---- entry points for the rest of the game
    void DealNewGame();
    int MainStackTouch() { return OnMainStackTouch(); }
    [[nodiscard]] bool TestIfMainStackTouched(engine::Vector2 screenPoint) const;
    [[nodiscard]] bool AddCardToMovementTest(const Card& card) { return AddCardToMovementGameTest(card); }
    std::optional<CardAndStack> DoubleTap(Card& card);
    // An override of the overload with a list hides this one in the subclass unless a using
    // declaration brings it back in.
    std::optional<CardAndStack> HintTest();
    [[nodiscard]] bool CanCardBePlaced(const Stack& stack, const Card& card, PlayMode mode,
                                       PlayMode3 direction) const;
    [[nodiscard]] bool TestCardsUpToTop(const Stack& stack, int index, PlayMode mode) const;
    [[nodiscard]] bool SameCardOnOtherStack(const Card& card, const Stack& otherStack, PlayMode2 mode2) const;
    int SetUpHorizontalSpacing(bool isLandscape, int numberOfCards, int divider);
    void ApplyDirectionBorders(bool isLandscape);

  protected:
    virtual void SetUpCardWidth(bool isLandscape, int portraitValue, int landscapeValue, int offset);
    [[nodiscard]] static bool ColorRule(const Card& below, const Card& card, PlayMode mode);
    [[nodiscard]] Stack& StackAt(int id) const;

  private:
    TableContext& context_;
};

}  // namespace table
