#pragma once
// The deal database reader: a component (tagged "LevelDBManager" in the scene) holding one SQLite
// file opened read-only. Queries take their values as bound parameters only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"

struct sqlite3;

namespace engine {
class App;
}

namespace flow {

class DatabaseReader : public engine::Component {
  public:
    static constexpr const char* kTag = "LevelDBManager";
    // The packaged database, relative to the assets folder.
    static constexpr const char* kPackagedFile = "StreamingAssets/Level.db";

    using Row = std::vector<std::string>;

    ~DatabaseReader() override;

    // A reader on a new scene node tagged kTag, with `file` opened (or left closed when it cannot be).
    static DatabaseReader& Create(engine::App& app, const std::filesystem::path& file);

    // Opens `file` read-only; a missing file leaves the reader closed (logged).
    bool Open(const std::filesystem::path& file);
    void Close();
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

    // Every row of the statement with `params` bound to its "?" in order, each column as text (NULL as
    // empty). None when the database is closed, damaged or the statement fails (logged).
    [[nodiscard]] std::optional<std::vector<Row>> Query(const std::string& sql,
                                                        std::span<const std::int64_t> params = {}) const;

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace flow
