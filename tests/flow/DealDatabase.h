#pragma once
// Writes a small deal database file the way the packaged one is laid out, for the deal source tests.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace flow::testing {

struct DealRow {
    int id;
    int code;
    std::string cards;
    int active = 1;
};

// The 52 ids rotated by `shift`, as the Cards column holds them.
inline std::string RotatedDeck(int shift) {
    std::string cards;
    for (int i = 0; i < 52; ++i) cards += (i ? "," : "") + std::to_string((i + shift) % 52);
    return cards;
}

// Throws when the file cannot be written, so a broken fixture never passes for a missing database.
inline void WriteDealTable(const std::filesystem::path& file, int drawCount,
                           const std::vector<DealRow>& rows) {
    sqlite3* db = nullptr;
    auto check = [&](bool ok) {
        if (!ok) throw std::runtime_error("deal table not written: " + std::string(sqlite3_errmsg(db)));
    };
    check(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
    const std::string table = "Level_" + std::to_string(drawCount);
    const std::string create =
        "CREATE TABLE " + table +
        " (Id INTEGER PRIMARY KEY, Code INTEGER, Cards TEXT, Active INTEGER, Step INTEGER)";
    check(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    const std::string sql =
        "INSERT INTO " + table + " (Id, Code, Cards, Active, Step) VALUES (?, ?, ?, ?, 0)";
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) == SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const DealRow& row : rows) {
        sqlite3_bind_int(insert, 1, row.id);
        sqlite3_bind_int(insert, 2, row.code);
        sqlite3_bind_text(insert, 3, row.cards.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, row.active);
        check(sqlite3_step(insert) == SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// `count` active deals with ids 1.., codes 1000 + id and rotated decks.
inline std::vector<DealRow> ActiveDeals(int count) {
    std::vector<DealRow> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({i, 1000 + i, RotatedDeck(i % 52)});
    return rows;
}

}  // namespace flow::testing
