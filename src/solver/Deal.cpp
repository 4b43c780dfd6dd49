#include "solver/Deal.h"

#include <charconv>

#include "solver/SplitMix64.h"

namespace solver {

// The game puts the ids on the deal pile in order, so the last id is on top. Dealing takes the
// top card each time, row by row: row r gives one card to each column c = r..6, so column c ends
// with c + 1 cards and the last card it received (row c) is turned face up. The 28 dealt cards
// are ids 51 down to 24; ids 23..0 stay in the stock with id 23 on top, and a stock tap turns
// over the top card first, so the draw order is deal[23], deal[22], ..., deal[0].
Layout LayOut(const Deal& deal) {
    Layout layout;
    int top = kDeckSize - 1;
    for (int row = 0; row < kColumns; ++row)
        for (int column = row; column < kColumns; ++column) layout.columns[column].push_back(deal[top--]);
    for (; top >= 0; --top) layout.stock.push_back(deal[top]);
    return layout;
}

std::optional<Deal> ParseCards(std::string_view text, char separator) {
    Deal deal{};
    std::array<bool, kDeckSize> seen{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r'))
            part.remove_suffix(1);
        int id = -1;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
        if (ec != std::errc() || ptr != part.data() + part.size() || id < 0 || id >= kDeckSize || seen[id] ||
            count >= deal.size())
            return std::nullopt;
        seen[id] = true;
        deal[count++] = id;
        start = end + 1;
    }
    if (count != deal.size()) return std::nullopt;
    return deal;
}

std::string FormatCards(const Deal& deal, char separator) {
    std::string text;
    for (std::size_t i = 0; i < deal.size(); ++i) {
        if (i) text += separator;
        text += std::to_string(deal[i]);
    }
    return text;
}

Deal RandomDeal(std::uint64_t seed, std::uint64_t index) {
    SplitMix64 random(seed ^ SplitMix64::Mix(index + 0x51ed270b27cf1a3dULL));
    Deal deal{};
    for (int i = 0; i < kDeckSize; ++i) deal[i] = i;
    for (int i = kDeckSize - 1; i > 0; --i) {
        int j = static_cast<int>(random.Below(static_cast<std::uint64_t>(i) + 1));
        std::swap(deal[i], deal[j]);
    }
    return deal;
}

}  // namespace solver
