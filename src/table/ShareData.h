#pragma once
// The table's shared state: layout constants, the move option codes, the references to the table's
// objects, and the one move operation every change of pile goes through. It belongs to one app
// (an app service): each test builds a fresh table with a fresh App.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace flow {
class GameLogic;
}

namespace table {

class AutoComplete;
class Card;
class CardGame;
class GameScore;
class Hint;
class HintAuto;
class HintCards;
class MagicMove;
class MovingCards;
class RecordList;
class Stack;

class ShareData {
  public:
    static constexpr int RESOURCE_SCREEN_WIDTH = 720;
    static constexpr int RESOURCE_SCREEN_HEIGHT = 1280;
    static constexpr int CARD_WIDTH = 90;
    static constexpr int CARD_HEIGHT = 130;
    static constexpr int TOP_P_HEIGHT = 30;
    static constexpr int TOP_SCORE_HEIGHT = 0;
    static constexpr int TOP_L_HEIGHT = 165;
    static constexpr int LAYOUT_OFFSET = 15;
    static constexpr int DIFFICULTY_1 = 1;
    static constexpr int DIFFICULTY_3 = 3;
    static constexpr int OPTION_UNDO = 1;
    static constexpr int OPTION_NO_RECORD = 2;
    static constexpr int OPTION_REVERSED_RECORD = 3;
    static constexpr int OPTION_MAGIC = 4;

    // The shared state of the current app.
    static ShareData& Get();

    int referenceScreenWidth = 0;
    int referenceScreenHeight = 0;
    // In the portrait frame; the design size until the game screen fixes the table size.
    int gameTableWidth = RESOURCE_SCREEN_WIDTH;
    int gameTableHeight = RESOURCE_SCREEN_HEIGHT;
    bool HasNotch = false;

    // References, filled by whoever sets the table up (the game controller; tests' fixture).
    CardGame* currentGame = nullptr;
    std::vector<Card*> cards;
    std::vector<Stack*> stacks;
    MovingCards* movingCards = nullptr;
    flow::GameLogic* gameLogic = nullptr;
    RecordList* recordList = nullptr;
    GameScore* gameScore = nullptr;
    Hint* hint = nullptr;
    HintAuto* hintAuto = nullptr;
    AutoComplete* autoComplete = nullptr;

    // What the table asks of the game lifecycle, which sits above it; plugged in by the lifecycle.
    std::function<bool()> isWinQuery;          // the game counts as won
    std::function<void()> onDealFinished;      // the deal is over: the game is in play
    std::function<int()> gameDifficultyQuery;  // the current game's draw count

    // Card and pile sizes of this app (read through Card::width() and Stack::defaultSpacing()).
    int cardWidth = CARD_WIDTH;
    int cardHeight = CARD_HEIGHT;
    float cardScale = 1;
    float defaultSpacing = 46;
    float defaultFaceDownSpacing = 20;

    // ---- moves: every change of pile during play goes through here
    static void MoveToStack(Card& card, Stack& destination, bool anim, float duration);
    static void MoveToStack(Card& card, Stack& destination, int option, bool anim, float duration);
    static void MoveToStack(const std::vector<Card*>& cards, Stack& destination, bool anim, float duration);
    static void MoveToStack(const std::vector<Card*>& cards, Stack& destination, int option, bool anim,
                            float duration);
    static void MoveToStack(const std::vector<Card*>& cards, const std::vector<Stack*>& destinations,
                            int option, bool anim, float duration);

    // ---- layout
    [[nodiscard]] static int GetReferenceScreenWidth();
    [[nodiscard]] static int GetReferenceScreenHeight();
    // Measures the reference size again from the screen as it is now. A turn keeps it (it is kept in the
    // portrait frame), but a window resized to another shape, a split screen or a folding phone changes it.
    static void RefreshReferenceScreenSize();
    [[nodiscard]] static int GetGameTableWidth(bool isLandscape);
    [[nodiscard]] static int GetGameTableHeight(bool isLandscape);
    static void UpdateStackSpacing();

    // ---- settings and game
    [[nodiscard]] static int GetSettingDifficulty();
    [[nodiscard]] static bool IsLeftHand();
    [[nodiscard]] static bool IsAutoHint() { return false; }
    // The current game's draw count (saved-game preference "GameData_Difficulty", default 0).
    [[nodiscard]] static int GetGameDifficulty();
    [[nodiscard]] static bool IsGameWin();
    [[nodiscard]] static bool IsAutoPlay();

    // The component that hosts the table's long-lived routines (deal, waste re-fill), so that
    // they outlive screen changes.
    [[nodiscard]] static engine::Component& RoutineHost();

  private:
    static void PostCardMove();
    static void OnMoveComplete(int option);
    engine::Component* routineHost_ = nullptr;
};

}  // namespace table
