#pragma once
// The theme dialog: every visible theme in a scrolling grid, each locked, owned, in use or new. Using
// an owned theme changes the table at once; a locked one opens the way to unlock it (the daily-gift
// notice, the video offer, or a purchase with coins). Created hidden when loading ends and kept: its
// close only hides it.

#include <optional>
#include <vector>

#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Node;
class ScrollRect;
class Text;
}  // namespace engine

namespace screens {

class UIThemeItem;

class UITipTheme : public UIFloatDialog {
  public:
    // Top to bottom; the hidden themes 12 to 15 are not listed.
    static constexpr int kListOrder[] = {1,  44, 41, 42, 43, 9,  30, 31, 24, 10, 8,  36, 38, 34,
                                         28, 27, 37, 40, 35, 21, 22, 5,  4,  39, 26, 25, 29, 7,
                                         32, 33, 16, 17, 6,  18, 2,  3,  19, 20, 23, 11};
    // More rewarded videos than this in one day are refused.
    static constexpr int kMaxDailyVideos = 4;

    engine::WeakRef<engine::Text> CoinNumText;
    int CoinNum = 0;
    engine::WeakRef<engine::Node> mTransform;
    engine::WeakRef<engine::ScrollRect> mScrollList;
    std::vector<engine::WeakRef<UIThemeItem>> themeItemList;  // by theme index
    int lastThemeIndex = 0;

    // Builds the 44 items once (the dialog is hidden meanwhile).
    void InitThemeItems();

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void AfterShow() override;

    // Lifts the list's lower edge above a bottom banner, which would otherwise cover its last row;
    // called when the banner comes or goes, and on every show.
    void KeepClearOfBanner();

    void UseTheme(int rank);
    void UnLockThisTheme(int rank);
    void UpdateTheme(int index, int faceindx, int backindex, int bgindex);
    // Redraws the lock states: every theme locked but the unlocked ones.
    void UnLockTheme(const std::vector<int>& unlocktheme);
    void RewardedVideoGetNewTheme(int rank);
    void RefreshCoin();
    // Marks the theme in use in the list, without storing it.
    void SetOneItemUse(int index);
    void SetOneThemeNew(int index);

    [[nodiscard]] UIThemeItem* Item(int index) const;

  protected:
    void InitWidgets() override;

  private:
    engine::Routine ShowSteps(bool playAnim);
    engine::Routine CloseSteps();
    void RefreshLockStates();
    void ShowNewBadges();
    void OrderItems();
    void ScrollToTopLocked();
    void PutAnimsAtStart();
    // The pictures of the owned themes (or of one), read ahead by the renderer.
    void PreloadOwnedThemes();
    void PreloadTheme(int index);
    // The video offer's watch action: a video when one is ready and today's limit allows it.
    void WatchVideoFor(int rank);

    // Between the list's last row and a bottom banner.
    static constexpr float kBannerGap = 12;
    struct ListInsets {
        float top, bottom, panelMargin;
    };
    std::optional<ListInsets> listInsets_;

    engine::RoutineId steps_;
    bool closing_ = false;
};

}  // namespace screens
