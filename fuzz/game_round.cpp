// One deal of the streaming-assets lists: piles split by "|", cards "s-r" split by blanks.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "flow/GameRound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)flow::GameRound::Parse(fuzz::Text(data, size));
    return 0;
}
