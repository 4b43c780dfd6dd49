/*
 * Builds one cell of the theme list from a prefab and switches its looks on and off. Create stores
 * the index and both callbacks before InitItem runs, because InitItem picks the picture and the
 * caption by that index. The looks are active flags on child nodes, so the node tree itself holds
 * the state and the Is queries read it back. A tap clears the "new" mark first and then passes the
 * index to the callback given at creation.
 */
#include "screens/dialogs/UIThemeItem.h"

#include "data/DataSetting.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/UIControl.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/DialogTemplate.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

bool IsActive(const engine::WeakRef<engine::Node>& node) {
    const engine::Node* n = node.Get();
    return n && n->activeSelf();
}

// The thumbnail's picture only shows: the item's buttons take the touch.
void StopCatchingPointer(engine::Node& node) {
    for (auto* graphic : node.GetComponents<engine::Graphic>()) graphic->SetRaycastTarget(false);
}

}  // namespace

UIThemeItem* UIThemeItem::Create(engine::Node& parent, int rank, pz::Callback<int> cbclick1,
                                 pz::Callback<int> cbclick2, bool isShow) {
    engine::Node* root =
        parent.app().Service<engine::PrefabLoader>().Instantiate(std::string("Prefabs/") + TEMPLATE, &parent);
    if (!root) return nullptr;
    auto* item = root->GetComponent<UIThemeItem>();
    // A prefab without the component gets one here, so both kinds of template work.
    if (!item) item = root->AddComponent<UIThemeItem>();
    // Node names count from one: rank 0 becomes "UIThemeItem1".
    root->SetName(std::string(TEMPLATE) + std::to_string(rank + 1));
    item->rank = rank;
    item->callback1 = std::move(cbclick1);
    item->callback2 = std::move(cbclick2);
    if (isShow)
        item->InitItem();
    else
        root->SetActive(false);
    return item;
}

void UIThemeItem::Awake() {
    // The widgets come first, since BindButtons reads the Lock and UnLock references set here.
    FindWidgets();
    BindButtons();
}

void UIThemeItem::FindWidgets() {
    auto find = [this](std::string_view name) {
        engine::Node* found = node().FindDeep(name);
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    Lock = find("Lock");
    UnLock = find("UnLock");
    InUse = find("InUse");
    bgParent = find("bgParent");
    mTextCost = find("mTextCost");
    mTextLogin = find("mTextLogin");
    mTextDaily = find("mTextDaily");
    mNew = find("mNew");
    if (engine::Node* cost = node().FindDeep("costText"))
        if (auto* text = cost->GetComponent<engine::Text>()) costText = text->Weak<engine::Text>();
}

void UIThemeItem::BindButtons() {
    auto bind = [this](const engine::WeakRef<engine::Node>& look, void (UIThemeItem::*click)()) {
        engine::Node* n = look.Get();
        auto* button = n ? n->GetComponent<UIButton>() : nullptr;
        if (!button) return;
        // The listener holds a weak reference, so a click that arrives after the item is gone does
        // nothing.
        button->onClick.AddListener([self = Weak<UIThemeItem>(), click] {
            if (UIThemeItem* item = self.Get()) (item->*click)();
        });
    };
    bind(Lock, &UIThemeItem::Unlock);
    bind(UnLock, &UIThemeItem::UseIt);
}

void UIThemeItem::InitItem() {
    if (engine::Node* parent = bgParent.Get()) {
        // Thumbnails are asked for by a number one above the rank: rank 0 asks for 1.
        if (engine::Node* thumbnail = UISpritePool::getThumbsByIndex(*parent, rank + 1)) {
            thumbnail->SetAnchoredPosition({0, 0});
            if (engine::Node* img = thumbnail->Find("Img")) StopCatchingPointer(*img);
        }
    }
    const UIControl* router = UIControl::gUIControl();
    const int cost = router ? router->GetCostByRank(rank) : 0;
    // Any other cost, including the 0 used when there is no router, leaves the captions as the
    // template has them.
    if (cost == 1 || cost == 2) {
        SetActive(mTextDaily, cost == 1);
        SetActive(mTextLogin, cost == 2);
        SetActive(mTextCost, false);
    }
}

void UIThemeItem::ClearNew() {
    if (IsActive(mNew)) SetActive(mNew, false);
    if (auto* setting = data::DataSetting::Instance()) setting->RemoveNewTheme(rank);
}

void UIThemeItem::Unlock() {
    ClearNew();
    if (callback2) callback2(rank);
}

void UIThemeItem::UseIt() {
    ClearNew();
    if (callback1) callback1(rank);
}

void UIThemeItem::SetLocked(bool locked) {
    SetActive(Lock, locked);
    SetActive(UnLock, !locked);
}

void UIThemeItem::SetInUse(bool inUse) {
    SetActive(InUse, inUse);
    // Turning "in use" off does not bring the use button back; SetLocked(false) does that. For a
    // theme in use, call SetLocked first and SetInUse(true) after it, or the button shows again.
    if (inUse) SetActive(UnLock, false);
}

void UIThemeItem::SetNew(bool isNew) {
    SetActive(mNew, isNew);
}

bool UIThemeItem::IsLocked() const {
    return IsActive(Lock);
}

bool UIThemeItem::IsInUse() const {
    return IsActive(InUse);
}

bool UIThemeItem::IsNew() const {
    return IsActive(mNew);
}

}  // namespace screens
