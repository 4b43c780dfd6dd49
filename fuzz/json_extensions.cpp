// JsonExtensions::IsValidJson: the check the record store runs on stored text.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "store/JsonExtensions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)data::JsonExtensions::IsValidJson(fuzz::Text(data, size));
    return 0;
}
