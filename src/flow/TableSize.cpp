/*
 * Gives sizes in one portrait frame whichever way the device is held. The screen getters read the
 * engine's current screen on each call, while the table size is worked out from the reference size
 * in ShareData and stored back there.
 */
#include "flow/TableSize.h"

#include <algorithm>

#include "engine/App.h"
#include "table/ShareData.h"

namespace flow {

using table::ShareData;

int TableSize::ScreenWidth() {
    const auto& screen = engine::App::Current()->screen();
    return screen.isLandscape() ? screen.height : screen.width;
}

int TableSize::ScreenHeight() {
    const auto& screen = engine::App::Current()->screen();
    return screen.isLandscape() ? screen.width : screen.height;
}

int TableSize::GetMaxReferenceScreenSzie() {
    return std::max(ShareData::GetReferenceScreenWidth(), ShareData::GetReferenceScreenHeight());
}

void TableSize::SetGameTableSize(MyOrientation orientation, Insets offset) {
    auto& share = ShareData::Layout();
    const int width = ShareData::GetReferenceScreenWidth();
    const int height = ShareData::GetReferenceScreenHeight();
    switch (orientation) {
        case MyOrientation::Portrait:
            share.gameTableWidth = width - offset.left - offset.right;
            share.gameTableHeight = height - offset.top - offset.bottom;
            break;
        case MyOrientation::Landscape:
            // The result stays in the portrait frame, where a landscape screen's top and bottom
            // lie along the width: reference width 1080 with top 100 and bottom 50 gives 930.
            share.gameTableWidth = width - offset.top - offset.bottom;
            share.gameTableHeight = height - offset.left - offset.right;
            break;
        case MyOrientation::Auto:
            break;
    }
}

std::vector<table::Card::Data> TableSize::GetCardDataList() {
    std::vector<table::Card::Data> list;
    // Null slots are skipped, so positions in the result match those in ShareData only while no
    // slot is null.
    for (const table::Card* card : ShareData::Get().cards)
        if (card) list.push_back(card->GetData());
    return list;
}

}  // namespace flow
