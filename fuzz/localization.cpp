// The localization table: language columns and terms.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/localization/Localization.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Localization localization;
    if (!localization.LoadTable(fuzz::Text(data, size))) return 0;
    // Columns past the end, negative ones and codes the table lacks all answer "".
    for (const char* code : {"en", "zh-CN", "ru", ""}) {
        localization.SetCurrentLanguageCode(code);
        (void)localization.LanguageColumn(code);
        (void)localization.GetTermTranslation("Hello");
    }
    for (int column : {-1, 0, 1, 40, 1 << 30}) (void)localization.GetTermTranslation("Hello", column);
    return 0;
}
