/*
 * Wraps one read-only SQLite connection and turns a query into rows of text. Open replaces the
 * connection that db_ owns, and Query prepares, binds, steps and finalizes its statement within
 * one call, so no statement outlives it. Failure comes back as false or nullopt, which keeps a
 * failed query apart from one that found no rows.
 */
#include "flow/DatabaseReader.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace flow {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size, because the fetch may convert the value and the byte
    // count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

}  // namespace

void DatabaseReader::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

DatabaseReader::~DatabaseReader() = default;

DatabaseReader& DatabaseReader::Create(engine::App& app, const std::filesystem::path& file) {
    engine::Node& node = app.CreateNode(kTag);
    node.SetTag(kTag);
    auto* reader = node.AddComponent<DatabaseReader>();
    reader->Open(file);
    return *reader;
}

bool DatabaseReader::Open(const std::filesystem::path& file) {
    // Closing first means that a failed open leaves the reader closed, not on the previous file.
    Close();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::Log::Warning("deal database not found: " + file.string());
        return false;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before rc is
    // looked at.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) {
        engine::Log::Warning("deal database cannot be opened: " + file.string() + " (" + sqlite3_errstr(rc) +
                             ")");
        return false;
    }
    db_ = std::move(db);
    return true;
}

void DatabaseReader::Close() {
    db_.reset();
}

std::optional<std::vector<DatabaseReader::Row>> DatabaseReader::Query(
    const std::string& sql, std::span<const std::int64_t> params) const {
    if (!db_) return std::nullopt;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        engine::Log::Warning(std::string("deal database query failed: ") + sqlite3_errmsg(db_.get()));
        return std::nullopt;
    }
    Statement statement(raw);
    // SQLite numbers parameters from 1: params[0] goes to the first "?".
    for (std::size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_int64(statement.get(), static_cast<int>(i + 1), params[i]);
    std::vector<Row> rows;
    const int columns = sqlite3_column_count(statement.get());
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(ColumnText(statement.get(), c));
        rows.push_back(std::move(row));
    }
    // The loop ends on anything but a row; only SQLITE_DONE means the result is whole, otherwise
    // the rows read so far are dropped.
    if (rc != SQLITE_DONE) {
        engine::Log::Warning(std::string("deal database query failed: ") + sqlite3_errmsg(db_.get()));
        return std::nullopt;
    }
    return rows;
}

}  // namespace flow
