#pragma once
// The saved game in progress: one preference key per part of the game, written as a whole and read
// back at the next start. A save missing one of its card lists is never written nor read.

#include <optional>
#include <string>
#include <vector>

#include "engine/LocalDateTime.h"
#include "flow/GameType.h"
#include "table/RecordSaveData.h"

namespace flow {

class GameSaveData {
  public:
    static constexpr const char* TAG = "[GameSaveData] ";
    static constexpr const char* kDateFormat = "MM/dd/yyyy";

    bool isWin = false;
    int score = 0;
    int step = 0;
    std::string time;
    int levelCode = 0;
    engine::DateTime date;
    GameType type = GameType::Normal;
    std::vector<std::vector<int>> stacks;
    std::vector<int> cardState;
    std::vector<int> randomCards;
    std::vector<table::RecordSaveData> records;

    // A record read from the store; none when it is incomplete or malformed.
    [[nodiscard]] static std::optional<GameSaveData> Load();
    bool LoadFromPrefs();
    void Save() const;

    // "MM/dd/yyyy"; the time of day is not kept.
    [[nodiscard]] static std::string FormatDate(const engine::DateTime& date);
    [[nodiscard]] static std::optional<engine::DateTime> ParseDate(const std::string& text);
};

}  // namespace flow
