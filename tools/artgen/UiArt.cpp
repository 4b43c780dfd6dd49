#include "UiArt.h"

#include "BackArt.h"
#include "BackgroundArt.h"
#include "CardArt.h"
#include "DailyArt.h"
#include "IconArt.h"
#include "PanelArt.h"
#include "ThumbnailArt.h"

#include <string>

namespace artgen {

void UiArt::AddTo(AtlasPacker& ui, AtlasPacker& backgrounds) {
    for (int n = 1; n <= kThemes; ++n) backgrounds.Add(BackgroundArt::Make(n));
    for (int n = 1; n <= kThemes; ++n) {
        Sprite back = BackArt::Make(n, kScale);
        Sprite thumbnail = ThumbnailArt::Make(n, backgrounds.Sprites()[n - 1], back);
        // The table shows one back; the thumbnails appear only together, in the theme list.
        back.group = "back" + std::to_string(n);
        thumbnail.group = "thumbnails";
        ui.Add(std::move(thumbnail));
        ui.Add(std::move(back));
    }
    // Rank letters for the calendar and pop-ups, white for tinting.
    for (int rank = 1; rank <= 13; ++rank)
        ui.Add(CardArt::Rank("g_card_letter_a_small_" + std::to_string(rank), rank,
                             static_cast<int>(28 * kScale), static_cast<int>(24 * kScale)));
    IconArt::AddTo(ui, kScale);
    PanelArt::AddTo(ui, kScale);
    DailyArt::AddTo(ui, kScale);
}

}  // namespace artgen
