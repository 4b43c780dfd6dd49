#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solver/SplitMix64.h"
#include "solver/TranspositionTable.h"

namespace {

using solver::TranspositionTable;

std::vector<std::uint64_t> Keys(std::size_t count) {
    solver::SplitMix64 random(99);
    std::vector<std::uint64_t> keys{0, 1, ~std::uint64_t{0}};  // 0 and 1 are the words the table reserves
    while (keys.size() < count) keys.push_back(random.Next());
    return keys;
}

// Growing moves every key to a slot picked by more of its bits; none may be lost or doubled.
TEST(TranspositionTable, KeysSurviveGrowingAndReservedWordsAreKeysLikeAnyOther) {
    TranspositionTable table(std::size_t{64} << 20);
    table.Reset();
    const auto keys = Keys(200'000);
    for (auto key : keys) EXPECT_TRUE(table.Insert(key)) << key;
    EXPECT_EQ(table.Size(), keys.size());
    for (auto key : keys) EXPECT_FALSE(table.Insert(key)) << key;
    EXPECT_EQ(table.Size(), keys.size());
    EXPECT_GT(table.BytesUsed(), keys.size() * sizeof(std::uint64_t));
}

// A reopened key must not be found by a lookup either, or a position left half searched would
// stand in for the positions it covers.
TEST(TranspositionTable, ReopenedKeyIsNewOnceAndOthersStaySeen) {
    TranspositionTable table;
    table.Reset();
    const auto keys = Keys(5000);
    for (auto key : keys) table.Insert(key);
    for (std::size_t i = 0; i < keys.size(); i += 3) table.Reopen(keys[i]);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.Contains(keys[i]), i % 3 != 0) << i;
    EXPECT_FALSE(table.Contains(12345));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.Insert(keys[i]), i % 3 == 0) << i;
    for (auto key : keys) EXPECT_FALSE(table.Insert(key));
    table.Reopen(12345);  // not there: nothing happens
    EXPECT_EQ(table.Size(), keys.size());
}

TEST(TranspositionTable, StopsTakingKeysAtItsByteCap) {
    const std::size_t cap = std::size_t{1} << 20;
    TranspositionTable table(cap);
    table.Reset();
    std::size_t taken = 0;
    for (auto key : Keys(1'000'000)) {
        if (!table.HasRoom()) break;
        table.Insert(key);
        ++taken;
    }
    EXPECT_FALSE(table.HasRoom());
    EXPECT_LE(table.BytesUsed(), cap);
    EXPECT_GT(taken, cap / sizeof(std::uint64_t) / 2);
    table.Reset();
    EXPECT_TRUE(table.HasRoom());
    EXPECT_EQ(table.Size(), 0u);
}

}  // namespace
