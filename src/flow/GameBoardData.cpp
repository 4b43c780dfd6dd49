/*
 * Reads two text files of rounds, one round a line, and hands out copies picked at random or by
 * index.
 */
#include "flow/GameBoardData.h"

#include <string_view>

#include "engine/App.h"
#include "engine/resources/Resources.h"

namespace flow {

void GameBoardData::Load() {
    // Both lists are appended to, not cleared first, so a second Load repeats their rounds.
    Append("pz", dailyRoundList);
    Append("ey", roundList);
}

void GameBoardData::Append(const std::string& fileName, std::vector<GameRound>& list) const {
    const auto text =
        engine::Resources::ReadFile(app().Service<engine::Resources>().StreamingAssetsPath() / fileName);
    if (!text) return;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        // Without a final newline, end is npos and substr takes all that is left.
        const std::string_view line = rest.substr(0, end);
        if (!line.empty() && line != "\r") list.push_back(GameRound::Parse(line));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

std::optional<GameRound> GameBoardData::GetSolvableRound() const {
    if (roundList.empty()) return std::nullopt;
    return roundList[static_cast<std::size_t>(app().random().Range(0, static_cast<int>(roundList.size())))];
}

std::optional<GameRound> GameBoardData::GetDailyRound(int index) const {
    if (dailyRoundList.empty() || index < 0) return std::nullopt;
    const auto count = static_cast<int>(dailyRoundList.size());
    // With 10 rounds, index 23 gives round 3.
    if (index >= count) index %= count;
    return dailyRoundList[static_cast<std::size_t>(index)];
}

}  // namespace flow
