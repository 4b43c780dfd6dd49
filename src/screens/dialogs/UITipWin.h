#pragma once
// The win dialog: counts up the game's score, time and moves, shows the all-time and daily bests
// with their new-record marks, moves the player on towards today's three win gifts (coins or a
// theme at the 5th, 10th and 15th win of the day), and offers the next game.

#include <string>
#include <vector>

#include "engine/WeakRef.h"
#include "platform/core/Callback.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
class Text;
class TweenAnimation;
}  // namespace engine

namespace screens {

class UIIncText;

class UITipWin : public UIFloatDialog {
  public:
    static constexpr int kGiftSteps = 10;
    static constexpr float kGiftStepSeconds = 0.03f;
    static constexpr int kLastGiftWin = 15;
    static constexpr float kNoGiftButtonY = -230;
    static constexpr float kCloseSeconds = 0.3f;
    // The panel is taller than a landscape screen: it shrinks to this there.
    static constexpr float kLandscapeFit = 0.76f;
    static constexpr float kLandscapeDrop = -30;

    engine::WeakRef<UIIncText> textScore, textMoves, textTime;
    engine::WeakRef<engine::Node> mBox;
    engine::WeakRef<engine::Text> textDoneBtn;
    engine::WeakRef<engine::Text> textCoin;
    engine::WeakRef<engine::Text> textDailyCount;
    engine::WeakRef<engine::Text> textRecord, textDailyRecord;
    engine::WeakRef<engine::Node> mRecord, mDayRecord;
    engine::WeakRef<engine::Node> mBtnPlay;
    engine::WeakRef<engine::Node> uiGiftIcon;  // the self-promotion gift icon, when the template has one
    engine::WeakRef<engine::Image> imgBar;
    engine::WeakRef<engine::Node> mDailyGift1, mDailyGift2;
    engine::WeakRef<engine::Image> imgNextDailyGift;
    engine::WeakRef<engine::TweenAnimation> animTextRecord, animTextDayRecord;
    engine::WeakRef<engine::TweenAnimation> animDailyGift;
    engine::WeakRef<engine::TweenAnimation> animNewGame;
    std::vector<int> coinGiftList;
    std::vector<int> themeIndexList;
    pz::Callback<> showSkinCallback;

    // The milestone the w-th win of the day works towards: 5, 10 or 15.
    [[nodiscard]] static int NextMilestone(int wins);
    // The thumbnail of a daily theme ("img_skin_thumbnails_0" + "{0:D2}" + "_medium"); empty for a
    // number outside the themes (logged).
    [[nodiscard]] static std::string ThumbnailName(int themeNumber);
    // The showing sequence has run to its end.
    [[nodiscard]] bool IsSequenceDone() const { return sequenceDone_; }

    void BtnPlay();
    void BtnClose();
    void Close(bool playAnim) override;
    void BackKey() override {}  // the player leaves only through the buttons

    void InitWidgets() override;
    void BeforeShow() override;

  protected:
    void Update() override;

  private:
    engine::Routine ShowSequence();
    engine::Routine GiftProgress();
    engine::Routine CloseSequence();
    // The gift block shows while a daily theme or a coin gift is left in today's plan.
    [[nodiscard]] bool HasGiftsToShow() const;
    void ShowRecords(int score, bool& newRecord, bool& newDailyRecord);
    // Today's win count after this one, repaired first when the stored count is negative.
    [[nodiscard]] int CountTodaysWin() const;
    void PayMilestone(int wins);
    void ShowGiftCount(int wins, int milestone);
    void StartPokerDown();
    void FitToScreen();

    bool sequenceDone_ = false;
    bool giftCounted_ = false;
    bool closing_ = false;
};

}  // namespace screens
