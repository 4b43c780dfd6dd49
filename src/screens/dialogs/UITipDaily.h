#pragma once
// The daily-challenge calendar: one month at a time, a grid of 42 day cells, the month's progress bar
// and medal tier, the count of days solved, and a play button for the selected day. It pages between
// the months the daily data holds, celebrates a daily win with a crown and the day's medal, and plays
// the selected day on the game screen. Made hidden when loading ends and kept for the run: its close
// only hides it.

#include <string>
#include <vector>

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace data {
struct DataMonthState;
}

namespace screens {

class UIDailyItem;

class UITipDaily : public UIFloatDialog {
  public:
    static constexpr int kCells = 42;
    static constexpr int kColumns = 7;
    static constexpr float kAllDescriptionWidth = 195;
    static constexpr float kMonthDescriptionWidth = 180;
    static constexpr float kDescriptionHeight = 38;

    engine::WeakRef<engine::Node> parentOfDay;
    engine::WeakRef<engine::Text> textMonth;
    engine::WeakRef<engine::Node> mPlayButton, mAdPlayButton;
    engine::WeakRef<engine::Text> textPlayButton;
    engine::WeakRef<engine::Node> mButtonNext, mButtonPreview;
    engine::WeakRef<engine::Node> mMask;
    engine::WeakRef<engine::Image> imgBar;
    engine::WeakRef<engine::Text> textOneMonthCount;
    engine::WeakRef<engine::Text> textAllCount;
    engine::WeakRef<engine::Text> textOneMonthDescription, textAllDescription;
    engine::WeakRef<engine::Text> textOneMonthDay;
    engine::WeakRef<engine::Node> mSolved, mUnSolved;
    engine::WeakRef<engine::Node> mCrown;
    engine::WeakRef<engine::Image> imgMedal;
    int selectDay = 0, selectMonth = 0, selectYear = 0;
    bool isWinDaily = false;
    bool showChest = false;
    bool showFinishAni = false;
    std::vector<engine::WeakRef<UIDailyItem>> dailyItemList;
    int currentMonthIndex = -1;

    // The localisation key of a month, 1 to 12; the empty key otherwise.
    [[nodiscard]] static std::string MonthKey(int month);
    // "1_" from 10 finished days, "2_" from 20, "3_" when all are; "" below 10.
    [[nodiscard]] static std::string MedalTier(int finished, int days);

    void SelectDay(UIDailyItem& item);
    void BtnPreview();
    void BtnNext();
    void BtnPlay();
    void BtnAdPlay();
    void BtnShowDailyGuide();
    void SetTextWidth();
    void BackKey() override;
    void DoAfterClose() override;

    // The cell showing `day` of the month on show, or none.
    [[nodiscard]] UIDailyItem* CellOfDay(int day) const;
    // The celebration or a refresh is under way.
    [[nodiscard]] bool IsRefreshing() const { return refreshing_; }
    // The crown and medal celebration is playing (its mask takes the input).
    [[nodiscard]] bool IsCelebrating() const;

    void InitWidgets() override;
    // Made hidden: its day cells, and its panel laid out for the screen, so the first frame it shows draws
    // the panel at the size it keeps rather than at the template's, which the next frame would scale again.
    void Build();
    void BeforeShow() override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void CreateCells();
    engine::Routine Refresh();
    engine::Routine Celebrate();
    void ShowMonth(const data::DataMonthState& month);
    void ShowSelection();
    void ShowProgress(const data::DataMonthState& month);
    // Moves to the month `step` away; false (and nothing changed) when there is none.
    bool Page(int step);
    void SetPlayButtonsInteractable(bool interactable);
    void ClearSelectionFrames();
    // The month on show, or none when the daily data has no such month.
    [[nodiscard]] const data::DataMonthState* ShownMonth() const;
    void Layout(bool landscape);
    void KeepClearOfBanner(bool landscape);

    bool refreshing_ = false;
    bool cellsCreated_ = false;
    int laidOut_ = -1;  // orientation of the last layout: 0 portrait, 1 landscape
};

}  // namespace screens
