#pragma once
// One message as a handler receives it: its name, and data for the few that carry some
// (Game_StateChange carries the new GameState as an int).

#include <any>
#include <optional>
#include <string>

namespace flow {

struct Message {
    std::string name;
    std::any data;  // empty for messages without data

    // The data as T, or none when absent or of another type.
    template <class T>
    [[nodiscard]] std::optional<T> DataAs() const {
        if (const T* value = std::any_cast<T>(&data)) return *value;
        return std::nullopt;
    }
};

}  // namespace flow
