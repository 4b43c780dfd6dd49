#pragma once
// Where one game is in its life; stored as its integer value.

namespace flow {

enum class GameState { UnStart = 0, Started = 1, Playing = 2, Complete = 3 };

}  // namespace flow
