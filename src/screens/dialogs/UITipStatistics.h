#pragma once
// The statistics: for all games, draw one and draw three, games played and won, the win streak and
// ratio, the best moves, time and score, and the summed score. A stored value no game could have made
// (a negative count, a ratio above one, a time past the clock's range) shows as no value, and is
// logged, rather than as nonsense.

#include <array>
#include <string>

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace screens {

class UITipStatistics : public UIFloatDialog {
  public:
    static constexpr const char* kNoValue = "---";
    static constexpr const char* kNoTime = "--:--";

    // For each of All, Mode1 (draw one) and Mode2 (draw three), in this order.
    enum Stat {
        GamePlayed,
        GameWon,
        WinStreak,
        WinRatio,
        BestMoves,
        BestTime,
        BestScore,
        CumulativeScore,
        kStats
    };
    static constexpr std::array<const char*, 3> kModes = {"All", "Mode1", "Mode2"};
    static constexpr std::array<const char*, kStats> kStatNames = {
        "GamePlayed", "GameWon",  "WinStreak", "WinRatio",
        "BestMoves",  "BestTime", "BestScore", "CumulativeScore"};

    // AllGamePlayed ... Mode2CumulativeScore.
    std::array<engine::WeakRef<engine::Text>, 3 * kStats> texts;
    engine::WeakRef<engine::ScrollRect> scrollList;
    engine::WeakRef<engine::Node> listRect;

    void SetText();
    void BtnReset();
    void BtnShare() {}

    // The texts of one stored value; `name` names it in the log when it is out of range.
    [[nodiscard]] static std::string CountText(int value, const std::string& name);
    [[nodiscard]] static std::string RatioText(double ratio, const std::string& name);
    [[nodiscard]] static std::string BestMovesText(int moves, const std::string& name);
    [[nodiscard]] static std::string BestTimeText(int seconds, const std::string& name);
    [[nodiscard]] static std::string BestScoreText(int score, const std::string& name);

    void InitWidgets() override;
    void BeforeShow() override;
    void AfterShow() override;

  private:
    void Write(int mode, Stat stat, const std::string& text);
};

}  // namespace screens
