#pragma once
// Where a game's deal comes from; stored and reported as its integer value, logged by name.

#include <string_view>

namespace flow {

enum class GameType { Normal = 0, Daily = 1, Winnable = 2 };

[[nodiscard]] constexpr std::string_view GameTypeName(GameType type) {
    switch (type) {
        case GameType::Normal:
            return "Normal";
        case GameType::Daily:
            return "Daily";
        case GameType::Winnable:
            return "Winnable";
    }
    return "Unknown";
}

}  // namespace flow
