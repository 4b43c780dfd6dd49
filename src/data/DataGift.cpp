/*
 * Looks up the text for a gift's origin in the current language.
 */
#include "data/DataGift.h"

#include "data/DataSetting.h"

namespace data {

std::optional<std::string> DataGift::FromDesc() const {
    const char* key = from == GiftFrom::Login     ? "DAILY_LOGIN_TITLE"
                      : from == GiftFrom::AdVideo ? "TIP_GIFT_DETAIL"
                                                  : nullptr;
    auto* setting = DataSetting::Instance();
    // An origin without a key and a missing settings object both give none, so callers must handle
    // an absent text.
    if (!key || !setting) return std::nullopt;
    return setting->GetTextByKey(key);
}

}  // namespace data
