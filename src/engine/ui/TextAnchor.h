#pragma once
// Where content sits in a rect, shared by texts and layout groups: rows upper to lower, columns left
// to right, so value / 3 is the row and value % 3 the column.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine
