/*
 * Creates a randomly named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "support/TempDir.h"

#include <random>
#include <string>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("solitaire-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // False for a name already taken, so another is drawn.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
