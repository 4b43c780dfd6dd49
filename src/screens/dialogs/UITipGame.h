#pragma once
// The game menu: a new game (the game in play counts as lost), today's daily challenge, the
// statistics, and the same deal again. Kept inside the safe area although it floats.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace screens {

class UIButton;

class UITipGame : public UIFloatDialog {
  public:
    engine::WeakRef<UIButton> btnReplay;
    engine::WeakRef<engine::Node> mDailyTip;
    engine::WeakRef<engine::Text> textDailyTipNum, textAchievementTipNum;
    engine::WeakRef<engine::TweenAnimation> animPlayButton;

    void BtnPlay();
    void BtnDaily();
    void BtnStatistics();
    void BtnReplay();

    void InitWidgets() override;
    void AdaptiveScreen() override;
    void BeforeShow() override;

  private:
    // Closes with the animation, then runs `then`.
    void CloseThen(pz::Callback<> then);
};

}  // namespace screens
