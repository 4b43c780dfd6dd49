/*
 * Builds a calendar cell from a template and repaints it from an optional day state. Awake finds
 * the widgets and adds the click listener. UpdateState stores the state and sets number, look and
 * medal from it; later clicks and medal changes read that stored state. A medal due for animation
 * stays hidden until ShowMetalAni pops it in.
 */
#include "screens/dialogs/UIDailyItem.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/dialogs/DialogTemplate.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

constexpr const char* kOpenSprite = "daily_cell_open";
constexpr const char* kFinishedSprite = "daily_cell_finish";

}  // namespace

UIDailyItem* UIDailyItem::Create(engine::Node& parent, pz::Callback<UIDailyItem&> cbclick) {
    engine::Node* root = DialogTemplate::Instantiate(parent, TEMPLATE);
    UIDailyItem* item = root ? root->GetComponent<UIDailyItem>() : nullptr;
    if (!item) {
        // A template without the component must not leave a stray node under the parent.
        if (root) root->Destroy();
        engine::Log::Error("UIDailyItem: no cell template");
        return nullptr;
    }
    SetActive(item->mDay, false);
    item->callback = std::move(cbclick);
    return item;
}

void UIDailyItem::Awake() {
    FindWidgets();
}

void UIDailyItem::FindWidgets() {
    auto node = [this](std::string_view name) {
        engine::Node* found = this->node().FindDeep(name);
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    auto text = [this](std::string_view name) {
        engine::Node* found = this->node().FindDeep(name);
        return WeakOf(found ? found->GetComponent<engine::Text>() : nullptr);
    };
    mText = text("mText");
    mLockText = text("mLockText");
    mSelectext = text("mSelectext");
    mDay = node("mDay");
    mSelected = node("mSelected");
    mOpen = node("mOpen");
    mLock = node("mLock");
    medal = node("medal");
    if (auto* button = this->node().GetComponent<engine::Button>())
        button->onClick.AddListener([self = Weak<UIDailyItem>()] {
            if (UIDailyItem* item = self.Get()) item->OnItemClick();
        });
}

bool UIDailyItem::IsLocked() const {
    // An empty cell counts as not locked, so callers test for a state as well.
    return dayState && dayState->dayState == data::Define::DayState::isLock;
}

void UIDailyItem::UpdateState(const std::optional<data::DataDayState>& datadaystate, bool showAni, int day) {
    dayState = datadaystate;
    day_ = datadaystate ? day : 0;
    SetActive(mDay, datadaystate.has_value());
    const std::string number = datadaystate ? std::to_string(day) : std::string();
    for (const auto* text : {&mText, &mLockText, &mSelectext})
        if (engine::Text* t = text->Get()) t->SetText(number);
    // Each repaint drops the selection, so a chosen cell needs ShowSelected again afterwards.
    SetActive(mSelected, false);
    SetActive(mLock, IsLocked());
    SetActive(mOpen, datadaystate && !IsLocked());
    // A won day keeps the open look, in gold, so the month's progress reads at a glance.
    if (engine::Node* open = mOpen.Get())
        if (auto* image = open->GetComponent<engine::Image>())
            image->SetSprite(datadaystate && datadaystate->dayState == data::Define::DayState::isFinish
                                 ? kFinishedSprite
                                 : kOpenSprite);
    ShowMedal(showAni);
}

void UIDailyItem::ShowSelected(bool show) {
    SetActive(mSelected, show);
}

void UIDailyItem::ShowMedal(bool showAni) {
    // The celebration reveals an animated medal itself.
    SetActive(medal, dayState && dayState->metalState > 0 && !showAni);
}

void UIDailyItem::ShowMetalAni() {
    engine::Node* mark = medal.Get();
    if (!mark) return;
    // Tweens left from an earlier pop would fight the new ones over the scale, so they go first.
    // The scale drops to 0 before the medal turns active, which keeps it from flashing at full
    // size.
    engine::KillTweens(*mark);
    mark->SetLocalScale({0, 0, 1});
    mark->SetActive(true);
    // Overshoots twice and settles at full size: 1.3, 1, 1.15, 1 over 0.2 + 0.1 + 0.12 + 0.08 =
    // 0.5 seconds.
    auto pop = engine::NewSequence();
    pop->Append(engine::DOScale(*mark, 1.3f, 0.2f));
    pop->Append(engine::DOScale(*mark, 1.f, 0.1f));
    pop->Append(engine::DOScale(*mark, 1.15f, 0.12f));
    pop->Append(engine::DOScale(*mark, 1.f, 0.08f));
    // Ties the sequence to the medal, so the KillTweens above can find it on the next call.
    pop->SetTarget(*mark);
}

void UIDailyItem::OnItemClick() {
    // Empty cells and days still to come cannot be chosen: a locked day has no deal to play yet.
    if (IsEmpty() || IsLocked()) return;
    if (callback) callback(*this);
    // Comes after the callback, which may have repainted the cell, and shows a medal that was held
    // back for its animation.
    ShowMedal(false);
}

}  // namespace screens
