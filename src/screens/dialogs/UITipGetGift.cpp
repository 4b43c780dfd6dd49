/*
 * Plays the gift sound as the pop-up shows and writes one coin amount both to its label and to the
 * statistics.
 */
#include "screens/dialogs/UITipGetGift.h"

#include <string>

#include "data/DataStatistics.h"
#include "engine/ui/Text.h"
#include "screens/UIControl.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {

void UITipGetGift::InitWidgets() {
    giftNumText = WeakOf(FindWidget<engine::Text>("giftNumText"));
}

// A missing label does not stop the amount from reaching the statistics.
void UITipGetGift::SetGiftText(int coin) {
    if (engine::Text* text = giftNumText.Get()) text->SetText("+" + std::to_string(coin));
    if (auto* statistics = data::DataStatistics::Instance()) statistics->SetCoin(coin);
}

void UITipGetGift::Show(bool playAnim) {
    UIControl::PlayAudio(kGiftClip);
    UIFloatDialog::Show(playAnim);
}

}  // namespace screens
