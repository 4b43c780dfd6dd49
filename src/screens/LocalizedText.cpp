#include "screens/LocalizedText.h"

#include "data/DataSetting.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace screens {

void LocalizedText::Refresh() {
    auto* text = node().GetComponent<engine::Text>();
    auto* setting = data::DataSetting::Instance();
    if (!text || !setting || key.empty()) return;
    // A key the table lacks keeps the template's own wording.
    if (std::string localized = setting->GetTextByKey(key); !localized.empty())
        text->SetText(std::move(localized));
}

}  // namespace screens
