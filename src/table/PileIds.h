#pragma once
// The pile indices of the Klondike table, used throughout: the tableau columns from the left, the
// foundations, the three waste piles (front first) and the stock, which is also the deal pile.

namespace table::PileIds {

inline constexpr int FIRST_TABLEAU = 0;
inline constexpr int LAST_TABLEAU = 6;
inline constexpr int FIRST_FOUNDATION = 7;
inline constexpr int LAST_FOUNDATION = 10;
inline constexpr int DISCARD1 = 11;  // the front waste pile, holding the playable waste card
inline constexpr int DISCARD2 = 12;
inline constexpr int DISCARD3 = 13;  // the back waste pile
inline constexpr int MAIN_STACK = 14;
inline constexpr int COUNT = 15;

[[nodiscard]] constexpr bool IsTableau(int id) {
    return id >= FIRST_TABLEAU && id <= LAST_TABLEAU;
}
[[nodiscard]] constexpr bool IsFoundation(int id) {
    return id >= FIRST_FOUNDATION && id <= LAST_FOUNDATION;
}
[[nodiscard]] constexpr bool IsWaste(int id) {
    return id >= DISCARD1 && id <= DISCARD3;
}

}  // namespace table::PileIds
