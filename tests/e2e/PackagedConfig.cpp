/*
 * Reads the packaged CSV table row by row into a JSON object of strings, passing over the header,
 * blank lines, # lines and rows with fewer than two commas.
 */
#include "e2e/PackagedConfig.h"

#include <fstream>
#include <string>

namespace e2e {

nlohmann::json PackagedConfig() {
    nlohmann::json served = nlohmann::json::object();
    std::ifstream table(std::string(SOLITAIRE_SOURCE_DIR) + "/assets/Text/default.csv");
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        const auto first = line.find(',');
        const auto second = first == std::string::npos ? first : line.find(',', first + 1);
        if (line.empty() || line[0] == '#' || second == std::string::npos) continue;
        // The middle column is dropped and later commas stay in the value: "a,b,c,d" gives a the
        // value "c,d".
        served[line.substr(0, first)] = line.substr(second + 1);
    }
    return served;
}

}  // namespace e2e
