// The solver's reading of a stored deal: a permutation of the 52 card ids, then laid out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/Deal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {',', ';'}) {
        const auto deal = solver::ParseCards(text, separator);
        if (!deal) continue;
        (void)solver::LayOut(*deal);
        // A deal that was read writes back as itself.
        if (solver::ParseCards(solver::FormatCards(*deal, separator), separator) != deal) __builtin_trap();
    }
    return 0;
}
