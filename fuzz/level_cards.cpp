// The card list of a deal-table row ("3,17,..."), as Level::GetCardIds reads it from the database.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "flow/Level.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    flow::Level level;
    level.Cards = std::string(fuzz::Text(data, size));
    (void)level.GetCardIds();
    (void)level.ToString();
    return 0;
}
