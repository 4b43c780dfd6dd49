/*
 * Answers static calls about the table for the current app. Moves and game questions go to the
 * context that Get picks, while screen and table sizes come from the ShareData instance that
 * Layout returns. The reference size is worked out on first request and kept until
 * RefreshReferenceScreenSize zeroes it. Sizes are stored for portrait, and the table getters swap
 * them for landscape.
 */
#include "table/ShareData.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace table {

namespace {

// Hosts the table's routines when the game gives no host: a plain component on a kept node.
class TableRoutineHost : public engine::Component {};

void ComputeReference(ShareData& share) {
    // Both sides positive means already measured; setting either to zero forces a new measurement.
    if (share.referenceScreenWidth > 0 && share.referenceScreenHeight > 0) return;
    const engine::Screen& screen = engine::App::Current()->screen();
    // The portrait frame: landscape swaps the two sides.
    const int w = screen.isLandscape() ? screen.height : screen.width;
    const int h = screen.isLandscape() ? screen.width : screen.height;
    if (w <= 0 || h <= 0) {
        // Without a usable screen size the design size is stored, which also avoids dividing by
        // zero below. It counts as measured and stays until the next refresh.
        share.referenceScreenWidth = ShareData::RESOURCE_SCREEN_WIDTH;
        share.referenceScreenHeight = ShareData::RESOURCE_SCREEN_HEIGHT;
        return;
    }
    // One side keeps the design length and the other grows with the screen's shape. 1080 x 2400
    // gives height 2400 * 720 / 1080 = 1600 and width 576, raised to 720; 1536 x 2048 gives height
    // 960, raised to 1280, and width 960.
    share.referenceScreenHeight =
        std::max(ShareData::RESOURCE_SCREEN_HEIGHT, h * ShareData::RESOURCE_SCREEN_WIDTH / w);
    share.referenceScreenWidth =
        std::max(ShareData::RESOURCE_SCREEN_WIDTH, w * ShareData::RESOURCE_SCREEN_HEIGHT / h);
}

}  // namespace

ShareData::ShareData() = default;

ShareData& ShareData::Layout() {
    return engine::App::Current()->Service<ShareData>();
}

TableContext& ShareData::Get() {
    ShareData& share = Layout();
    // The idle context stands in while no table is live, so callers get a reference either way.
    return share.live_.empty() ? share.idle_ : *share.live_.back();
}

// ---- moves

void ShareData::MoveToStack(Card& card, Stack& destination, bool anim, float duration) {
    Get().MoveToStack(card, destination, 0, anim, duration);
}

void ShareData::MoveToStack(Card& card, Stack& destination, int option, bool anim, float duration) {
    Get().MoveToStack(card, destination, option, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cards, Stack& destination, bool anim, float duration) {
    Get().MoveToStack(cards, destination, 0, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cards, Stack& destination, int option, bool anim,
                            float duration) {
    Get().MoveToStack(cards, destination, option, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cards, const std::vector<Stack*>& destinations,
                            int option, bool anim, float duration) {
    Get().MoveToStack(cards, destinations, option, anim, duration);
}

// ---- layout

int ShareData::GetReferenceScreenWidth() {
    ShareData& share = Layout();
    ComputeReference(share);
    return share.referenceScreenWidth;
}

int ShareData::GetReferenceScreenHeight() {
    ShareData& share = Layout();
    ComputeReference(share);
    return share.referenceScreenHeight;
}

void ShareData::RefreshReferenceScreenSize() {
    ShareData& share = Layout();
    share.referenceScreenWidth = 0;
    share.referenceScreenHeight = 0;
    ComputeReference(share);
}

int ShareData::GetGameTableWidth(bool isLandscape) {
    const ShareData& share = Layout();
    return isLandscape ? share.gameTableHeight : share.gameTableWidth;
}

int ShareData::GetGameTableHeight(bool isLandscape) {
    const ShareData& share = Layout();
    return isLandscape ? share.gameTableWidth : share.gameTableHeight;
}

// ---- settings and game

int ShareData::GetSettingDifficulty() {
    // Any draw count other than 3 is reported as 1.
    return Get().events().SettingDrawCount() == DIFFICULTY_3 ? DIFFICULTY_3 : DIFFICULTY_1;
}

engine::Component& ShareData::OwnRoutineHost() {
    if (!routineHost_) {
        engine::App& app = *engine::App::Current();
        engine::Node& node = app.CreateNode("TableRoutines");
        // The component pointer is cached for later calls, so its node has to outlive scene
        // changes.
        app.DontDestroyOnLoad(node);
        routineHost_ = node.AddComponent<TableRoutineHost>();
    }
    return *routineHost_;
}

}  // namespace table
