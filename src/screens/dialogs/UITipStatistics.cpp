/*
 * Reads three columns of stored statistics, turns each value into text and writes it to its label.
 * SetText drives this: ColumnOf picks the column, a static text function checks and formats each
 * value, and Write finds the label. An out-of-range value is logged and replaced by a fallback
 * text. The scroll list stays locked at the top from InitWidgets until AfterShow. The reset button
 * only opens a confirmation; nothing is cleared here.
 */
#include "screens/dialogs/UITipStatistics.h"

#include <fmt/format.h>

#include <cmath>

#include "data/DataStatistics.h"
#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/UIControl.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

constexpr int kNoBestMoves = data::DataStatisticsSave::kNoBestMoves;
constexpr int kNoBestTime = data::DataStatisticsSave::kNoBestTime;

void LogOutOfRange(const std::string& name, const std::string& value) {
    engine::Log::Warning("UITipStatistics: stored " + name + " out of range: " + value);
}

// The eight stored values of one column, in the order of the dialog's rows.
struct Column {
    // ColumnOf fills these by position, so a field moved here must move in all three of its
    // returns.
    int played, won, streak;
    double ratio;
    int bestMoves, bestTime, bestScore, cumulative;
};

// The modes are indexes into kModes: 1 is draw one, 2 is draw three, and 0 (all games) takes the
// default branch.
Column ColumnOf(const data::DataStatistics& s, int mode) {
    switch (mode) {
        case 1:
            return {s.Mode1playTimes(), s.Mode1winTimes(),  s.Mode1winSteakTimes(), s.Mode1winRatio(),
                    s.Mode1bestMoves(), s.Mode1bestTimes(), s.Mode1bestScore(),     s.Mode1cumulativeScore()};
        case 2:
            return {s.Mode2playTimes(), s.Mode2winTimes(),  s.Mode2winSteakTimes(), s.Mode2winRatio(),
                    s.Mode2bestMoves(), s.Mode2bestTimes(), s.Mode2bestScore(),     s.Mode2cumulativeScore()};
        default:
            return {s.AllplayTimes(), s.AllwinTimes(),  s.AllwinSteakTimes(), s.AllwinRatio(),
                    s.AllbestMoves(), s.AllbestTimes(), s.AllbestScore(),     s.AllcumulativeScore()};
    }
}

}  // namespace

std::string UITipStatistics::CountText(int value, const std::string& name) {
    if (value >= 0) return std::to_string(value);
    LogOutOfRange(name, std::to_string(value));
    return "0";
}

std::string UITipStatistics::RatioText(double ratio, const std::string& name) {
    // The finite test is needed because comparisons with NaN are false and would let it through. A
    // ratio of 1.2 is logged and shown as 100%; -0.1, NaN and either infinity become 0%.
    if (!std::isfinite(ratio) || ratio < 0 || ratio > 1) {
        LogOutOfRange(name, fmt::format("{}", ratio));
        ratio = std::isfinite(ratio) && ratio > 1 ? 1 : 0;
    }
    // A plain double of up to 15 significant digits: 0.38 shows as 38, not 38.00000000000001.
    return fmt::format("{:.15g}%", ratio * 100);
}

std::string UITipStatistics::BestMovesText(int moves, const std::string& name) {
    // The mark for no best yet is an expected value, so it is tested before the range and not
    // logged.
    if (moves == kNoBestMoves) return kNoValue;
    // The best only ever goes down from the no-best mark.
    if (moves < 0 || moves > kNoBestMoves) {
        LogOutOfRange(name, std::to_string(moves));
        return kNoValue;
    }
    return std::to_string(moves);
}

std::string UITipStatistics::BestTimeText(int seconds, const std::string& name) {
    if (seconds == kNoBestTime) return kNoTime;
    if (seconds < 0 || seconds > kNoBestTime) {
        LogOutOfRange(name, std::to_string(seconds));
        return kNoTime;
    }
    // Minutes are not carried into hours: 125 seconds give 02:05, and 3725, if in range, would
    // give 62:05.
    return fmt::format("{:02d}:{:02d}", seconds / 60, seconds % 60);
}

std::string UITipStatistics::BestScoreText(int score, const std::string& name) {
    // Zero stands for no best score yet, so it shows as dashes without a warning.
    if (score == 0) return kNoValue;
    if (score < 0) {
        LogOutOfRange(name, std::to_string(score));
        return kNoValue;
    }
    return std::to_string(score);
}

void UITipStatistics::InitWidgets() {
    // Laid out mode by mode: AllGamePlayed is at 0 and Mode1BestTime at 1 * 8 + 5 = 13. Write
    // computes the same index, so the two must change together.
    for (std::size_t mode = 0; mode < kModes.size(); ++mode)
        for (std::size_t stat = 0; stat < kStats; ++stat)
            texts[mode * kStats + stat] =
                WeakOf(FindWidget<engine::Text>(std::string(kModes[mode]) + kStatNames[stat]));
    scrollList = WeakOf(FindWidget<engine::ScrollRect>("scrollList"));
    listRect = WeakOf(FindWidget("listRect"));
    if (engine::ScrollRect* scroll = scrollList.Get()) {
        // Position 1 is the top. Scrolling then stays off until AfterShow, so a drag cannot move
        // the list while the dialog comes in.
        scroll->SetVerticalNormalizedPosition(1);
        scroll->vertical = false;
    }
    SetBtnOnClick(FindWidget<UIButton>("BtnReset"), [self = Weak<UITipStatistics>()] {
        if (UITipStatistics* dialog = self.Get()) dialog->BtnReset();
    });
    SetBtnOnClick(FindWidget<UIButton>("BtnShare"), [self = Weak<UITipStatistics>()] {
        if (UITipStatistics* dialog = self.Get()) dialog->BtnShare();
    });
    // Filled at once too, so the first frame of the show reads the player's values.
    SetText();
}

// The statistics may have changed since the labels were first filled, so they are read again here.
void UITipStatistics::BeforeShow() {
    SetText();
}

void UITipStatistics::AfterShow() {
    if (engine::ScrollRect* scroll = scrollList.Get()) scroll->vertical = true;
}

void UITipStatistics::SetText() {
    const auto* statistics = data::DataStatistics::Instance();
    // Without statistics the labels keep the text they had.
    if (!statistics) return;
    for (int mode = 0; mode < int(kModes.size()); ++mode) {
        const Column c = ColumnOf(*statistics, mode);
        auto name = [mode](Stat stat) { return std::string(kModes[std::size_t(mode)]) + kStatNames[stat]; };
        Write(mode, GamePlayed, CountText(c.played, name(GamePlayed)));
        Write(mode, GameWon, CountText(c.won, name(GameWon)));
        Write(mode, WinStreak, CountText(c.streak, name(WinStreak)));
        Write(mode, WinRatio, RatioText(c.ratio, name(WinRatio)));
        Write(mode, BestMoves, BestMovesText(c.bestMoves, name(BestMoves)));
        Write(mode, BestTime, BestTimeText(c.bestTime, name(BestTime)));
        Write(mode, BestScore, BestScoreText(c.bestScore, name(BestScore)));
        Write(mode, CumulativeScore, CountText(c.cumulative, name(CumulativeScore)));
    }
}

void UITipStatistics::Write(int mode, Stat stat, const std::string& text) {
    if (engine::Text* label = texts[std::size_t(mode) * kStats + stat].Get()) label->SetText(text);
}

void UITipStatistics::BtnReset() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipStatisticsSure(true);
}

}  // namespace screens
