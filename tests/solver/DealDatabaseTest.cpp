/*
 * Tests the committed level database and the deal lists beside it against the solver and the rules
 * model. Rows come out of SQLite as text through Database, and AllRows turns them into Row values
 * or CardsOf into a set of card strings. The database tests check the rows themselves, then solve
 * a few again and replay the moves; the list tests parse sampled lines and look them up among the
 * database's deals. Each test opens its own read-only connection, so they share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "solver/Deal.h"
#include "solver/RulesChecker.h"
#include "solver/Solver.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SOLITAIRE_ASSETS_DIR;

// step is compared with the number of moves the solver returns, so it counts single actions, stock
// taps included.
struct Row {
    int id;
    int code;
    std::string cards;
    int active;
    int step;
};

// Owns one connection. Copying is deleted because two owners would close the same handle twice.
class Database {
  public:
    explicit Database(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed
            // too. Setting it to null then makes IsOpen false and the destructor's close a no-op.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return db_ != nullptr; }

    // Each row as text columns; `code` is bound to the first "?" when given.
    std::vector<std::vector<std::string>> Query(const std::string& sql, const int* code = nullptr) const {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        // A statement that does not compile gives the same empty result as one that matches
        // nothing, so callers check the row count.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return rows;
        // SQLite numbers its parameters from 1, not 0.
        if (code) sqlite3_bind_int(statement, 1, *code);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = sqlite3_column_text(statement, c);
                // A NULL column comes back as a null pointer, which std::string must not be built
                // from; it becomes an empty string.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        // Must run before the connection closes: sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

// The order by Id matters: callers take index i to be the row with Id i + 1. std::stoi throws on
// an empty text, so a NULL number fails the test.
std::vector<Row> AllRows(const Database& db, int draw) {
    std::vector<Row> rows;
    for (const auto& r :
         db.Query("SELECT Id, Code, Cards, Active, Step FROM Level_" + std::to_string(draw) + " ORDER BY Id"))
        rows.push_back({std::stoi(r[0]), std::stoi(r[1]), r[2], std::stoi(r[3]), std::stoi(r[4])});
    return rows;
}

// Accepts both line endings and drops empty lines, so an index into the result counts from 0 and
// skips blanks; it may differ from the line number in an editor.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The parameter is the draw count. It picks the table, Level_1 or Level_3, and sets the rules for
// solving and replaying.
class DealDatabase : public ::testing::TestWithParam<int> {};

// The queries the deal sources run, on the committed file.
TEST_P(DealDatabase, ActiveCodesAreUniqueAndRowsWellFormed) {
    const int draw = GetParam();
    Database db(kAssets / "StreamingAssets" / "Level.db");
    ASSERT_TRUE(db.IsOpen());
    const std::string table = "Level_" + std::to_string(draw);
    const auto active = db.Query("SELECT W.Id, W.Code FROM " + table + " W WHERE Active = 1 ORDER BY W.Id");
    EXPECT_GE(active.size(), 2000u);
    std::set<std::string> codes;
    for (const auto& row : active) {
        EXPECT_TRUE(codes.insert(row[1]).second) << "code " << row[1] << " twice";
        EXPECT_NE(row[1], "709394");  // the code of a freshly shuffled game
    }
    const std::vector<Row> rows = AllRows(db, draw);
    // Sums of stored solution lengths for the first 40 rows and for the rest, compared below as
    // averages.
    double easySteps = 0, otherSteps = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, static_cast<int>(i) + 1);
        EXPECT_TRUE(solver::ParseCards(rows[i].cards).has_value()) << "Id " << rows[i].id;
        EXPECT_GT(rows[i].step, 0);
        (i < 40 ? easySteps : otherSteps) += rows[i].step;
    }
    // Has to stop the test here: with exactly 40 rows the division below would be by zero, and
    // with fewer the unsigned difference would wrap.
    ASSERT_GT(rows.size(), 40u);
    // The first forty are the easy deals of the first games.
    EXPECT_LT(easySteps / 40, otherSteps / static_cast<double>(rows.size() - 40));
}

// A sample of rows, fetched by code as the game does, solved again: won, with the stored solution
// length, and the solution plays out under the game's rules.
TEST_P(DealDatabase, SampledRowsAreProvenWinnable) {
    const int draw = GetParam();
    Database db(kAssets / "StreamingAssets" / "Level.db");
    ASSERT_TRUE(db.IsOpen());
    const std::vector<Row> rows = AllRows(db, draw);
    ASSERT_GE(rows.size(), 2000u);
    // The first two rows, both sides of the border after the forty easy deals (Ids 40 and 41), the
    // middle and the last. The size check above keeps these indices in range.
    const std::size_t sample[] = {0, 1, 39, 40, rows.size() / 2, rows.size() - 1};
    solver::Solver solver(draw, {200000});
    for (std::size_t i : sample) {
        const auto found = db.Query(
            "SELECT W.Id, W.Code, W.Cards FROM Level_" + std::to_string(draw) + " W WHERE W.Code = ?",
            &rows[i].code);
        // The query does not filter on Active, so a sampled code must be unique among the inactive
        // rows as well.
        ASSERT_EQ(found.size(), 1u);
        const auto deal = solver::ParseCards(found[0][2]);
        ASSERT_TRUE(deal.has_value());
        const auto result = solver.Solve(*deal);
        ASSERT_EQ(result.verdict, solver::Verdict::Won) << "Id " << rows[i].id;
        // Equality, not an upper bound: a solver change that finds a win of another length fails
        // here even though the deal is still winnable.
        EXPECT_EQ(static_cast<int>(result.moves.size()), rows[i].step) << "Id " << rows[i].id;
        EXPECT_EQ(solvertest::ReplayProblem(solvertest::RulesChecker(*deal, draw), result.moves), "")
            << "Id " << rows[i].id;
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, DealDatabase, ::testing::Values(1, 3));

// Inactive rows are included. The strings are kept exactly as stored, so a lookup must use the
// same separator and number format.
std::set<std::string> CardsOf(int draw) {
    Database db(kAssets / "StreamingAssets" / "Level.db");
    std::set<std::string> cards;
    for (const Row& row : AllRows(db, draw)) cards.insert(row.cards);
    return cards;
}

// Every line is a proven deal of the database, and the chapter lists are long enough for a window
// of 200 lines from any first line the game may pick (plus the one line it may append).
TEST(DealLists, LevelListsHoldDatabaseDealsAndCoverTheirWindows) {
    const std::set<std::string> one = CardsOf(1), three = CardsOf(3);
    struct List {
        const char* name;
        std::size_t minimumLines;
        const std::set<std::string>* deals;
    };
    const List lists[] = {{"level1", 4653 + 200, &one},
                          {"level2", 9024 + 200, &one},
                          {"level3", 9800 + 200, &three},
                          {"easyOne", 40, &one},
                          {"DailyLevel", 366, &one}};
    for (const List& list : lists) {
        const auto lines = Lines(kAssets / "Level" / (std::string(list.name) + ".txt"));
        EXPECT_GE(lines.size(), list.minimumLines) << list.name;
        // Samples every 97th line to keep the test short: a list of 366 lines is checked at 0, 97,
        // 194 and 291, one of 40 lines only at 0.
        for (std::size_t i = 0; i < lines.size(); i += 97) {
            const auto deal = solver::ParseCards(lines[i], ';');
            ASSERT_TRUE(deal.has_value()) << list.name << " line " << i;
            // The lists separate cards with ";", so the parsed deal is formatted again with the
            // default separator before it is looked up.
            EXPECT_TRUE(list.deals->count(solver::FormatCards(*deal))) << list.name << " line " << i;
        }
    }
}

// "pz" and "ey": piles separated by "|", cards "s-r" with suit 3 - s; read back into a layout that
// must be the layout of a draw-three deal of the database.
TEST(DealLists, StreamingRoundsAreLaidOutDatabaseDeals) {
    // Used as a set of keys. A key is the seven columns, each closed by "|", then the stock in
    // draw order with nothing after it; the keys built from the files below must match it
    // character for character.
    std::map<std::string, bool> layouts;
    for (const std::string& cards : CardsOf(3)) {
        const solver::Layout layout = solver::LayOut(*solver::ParseCards(cards));
        std::ostringstream key;
        for (const auto& column : layout.columns) {
            for (int id : column) key << id << ' ';
            key << '|';
        }
        for (int id : layout.stock) key << id << ' ';
        layouts[key.str()] = true;
    }
    for (const char* name : {"pz", "ey"}) {
        const auto lines = Lines(kAssets / "StreamingAssets" / name);
        EXPECT_GE(lines.size(), 366u) << name;
        for (std::size_t i = 0; i < lines.size(); i += 37) {
            std::ostringstream key;
            std::stringstream piles(lines[i]);
            int pileCount = 0;
            // An empty pile between two separators still counts, so the position of a pile in the
            // line decides which one it is.
            for (std::string pile; std::getline(piles, pile, '|'); ++pileCount) {
                std::stringstream tokens(pile);
                for (std::string token; tokens >> token;) {
                    const auto dash = token.find('-');
                    ASSERT_NE(dash, std::string::npos) << token;
                    const int s = std::stoi(token.substr(0, dash)), rank = std::stoi(token.substr(dash + 1));
                    ASSERT_TRUE(s >= 0 && s <= 3 && rank >= 1 && rank <= 13) << token;
                    const int roundSuit = 3 - s;                            // how the game reads it
                    const int suitNumber = roundSuit == 0 ? 4 : roundSuit;  // same colour parity
                    // Back to the database's card ids. "3-1" gives roundSuit 0, suitNumber 4 and
                    // id 39; "2-13" gives roundSuit 1, suitNumber 1 and id 12.
                    key << (suitNumber - 1) * 13 + rank - 1 << ' ';
                }
                // Piles 0 to 6 are the columns and get the closing bar; the eighth is the stock
                // and gets none, as in the keys above.
                if (pileCount < 7) key << '|';
            }
            EXPECT_EQ(pileCount, 8) << name << " line " << i;
            EXPECT_TRUE(layouts.count(key.str())) << name << " line " << i;
        }
    }
}

}  // namespace
