#pragma once
// The packaged configuration table (assets/Text/default.csv) as the engine's remote settings serve it:
// a JSON object of the options' names to their values, for tests that serve it with changes.

#include <nlohmann/json.hpp>

namespace e2e {

nlohmann::json PackagedConfig();

}  // namespace e2e
