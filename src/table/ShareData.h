#pragma once
// The front of the table's shared state under the names the rest of the game knows: the layout
// constants and option codes, the app's reference and table size, and operations that forward to
// the current table's context. It belongs to one app (an app service), so each test's fresh App
// starts clean.

#include <vector>

#include "table/TableContext.h"

namespace engine {
class Component;
}

namespace table {

class Card;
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

    ShareData();

    // The current table of this app: the newest live context, or an empty one while none exists.
    static TableContext& Get();
    // This app's layout state below.
    static ShareData& Layout();

    int referenceScreenWidth = 0;
    int referenceScreenHeight = 0;
    // In the portrait frame; the design size until the game screen fixes the table size.
    int gameTableWidth = RESOURCE_SCREEN_WIDTH;
    int gameTableHeight = RESOURCE_SCREEN_HEIGHT;
    bool HasNotch = false;

    // ---- moves (the current table's)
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
    static void UpdateStackSpacing() { Get().UpdateStackSpacing(); }

    // ---- settings and game, as the current table's events answer them
    [[nodiscard]] static int GetSettingDifficulty();
    [[nodiscard]] static bool IsLeftHand() { return Get().IsLeftHand(); }
    [[nodiscard]] static bool IsAutoHint() { return false; }
    [[nodiscard]] static int GetGameDifficulty() { return Get().events().GameDrawCount(); }
    [[nodiscard]] static bool IsGameWin() { return Get().IsGameWin(); }
    [[nodiscard]] static bool IsAutoPlay() { return Get().IsAutoPlay(); }
    [[nodiscard]] static engine::Component& RoutineHost() { return Get().RoutineHost(); }

  private:
    friend class TableContext;
    // The kept node that hosts routines when the game gives no host.
    engine::Component& OwnRoutineHost();

    TableContext idle_{TableContext::Idle{}};
    std::vector<TableContext*> live_;  // oldest first
    engine::Component* routineHost_ = nullptr;
};

}  // namespace table
