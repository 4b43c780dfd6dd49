/*
 * Keeps a list of theme items in step with the stored settings and lets the player use or unlock
 * them. InitThemeItems must have built the list before its states can be drawn. Show and Close
 * each start a routine held in steps_, so starting one cancels the other, and work is spread over
 * frames. Each change of ownership is stored first, then RefreshLockStates and SetOneItemUse
 * redraw the items, in that order. Theme indexes count from 0, while theme numbers, as in
 * kListOrder, count from 1.
 */
#include "screens/dialogs/UITipTheme.h"

#include <algorithm>

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/SpritePreload.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/RewardedVideoAds.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/UIThemeItem.h"

namespace screens {
namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Without settings theme 0 counts as the one in use; RefreshLockStates likewise treats it as the
// only one owned.
int ThemeInUse() {
    const auto* setting = data::DataSetting::Instance();
    return setting ? setting->GetTheme() : 0;
}

UIGame* Game() {
    UIControl* router = UIControl::gUIControl();
    return router ? router->uiGame.Get() : nullptr;
}

void ReapplyCardSkin() {
    if (UIGame* game = Game()) game->SetCardSkin();
}

}  // namespace

void UITipTheme::InitWidgets() {
    if (engine::Node* coins = FindWidget("CoinNumText"))
        if (auto* text = coins->GetComponent<engine::Text>()) CoinNumText = text->Weak<engine::Text>();
    if (engine::Node* list = FindWidget("mScrollList"))
        if (auto* scroll = list->GetComponent<engine::ScrollRect>())
            mScrollList = scroll->Weak<engine::ScrollRect>();
    if (engine::Node* content = FindWidget("mTransform")) mTransform = content->Weak();
}

UIThemeItem* UITipTheme::Item(int index) const {
    // Null for an index outside the list and for an item that no longer exists, so callers test
    // the result.
    return index >= 0 && index < int(themeItemList.size()) ? themeItemList[std::size_t(index)].Get()
                                                           : nullptr;
}

void UITipTheme::InitThemeItems() {
    engine::Node* parent = mTransform.Get();
    // A second call would add every item to the grid again, so a filled list ends it here.
    if (!parent || !themeItemList.empty()) return;
    const UIControl* router = UIControl::gUIControl();
    auto self = Weak<UITipTheme>();
    for (int t = 0; t < data::DataSetting::kThemeCount; ++t) {
        // The router's list of hidden themes holds theme numbers, hence t + 1; the item itself
        // gets the index t.
        const bool hidden = router && Contains(router->GetUselessThemeList(), t + 1);
        UIThemeItem* item = UIThemeItem::Create(
            *parent, t,
            [self](int rank) {
                if (UITipTheme* tip = self.Get()) tip->UseTheme(rank);
            },
            [self](int rank) {
                if (UITipTheme* tip = self.Get()) tip->UnLockThisTheme(rank);
            },
            !hidden);
        // A failed creation still takes a slot. Skipping it would shift every later theme and make
        // Item return the wrong one.
        themeItemList.push_back(item ? item->Weak<UIThemeItem>() : engine::WeakRef<UIThemeItem>{});
    }
    OrderItems();
    ScrollToTopLocked();
    // The thumbnails share their pages: loaded while the game loads, the first opening does not stall.
    auto& preload = app().Service<engine::SpritePreload>();
    for (int number : kListOrder)
        preload.Request(UISpritePool::UI_ATLAS, UISpritePool::ThumbnailSpriteName(number));
    // Its full-screen panels too: stretching them to the screen's size in the frame the dialog first
    // slides in took longer than a frame.
    KeepClearOfBanner();
    preload.RequestSliced(node().Weak());
}

void UITipTheme::OrderItems() {
    int shown = 0;
    for (int number : kListOrder) {
        // An item that is missing uses up no place, so the sibling indexes stay consecutive. Items
        // outside kListOrder are not moved here.
        if (UIThemeItem* item = Item(number - 1)) {
            item->node().SetSiblingIndex(shown);
            ++shown;
        }
    }
    engine::Log::Info("count  " + std::to_string(shown));
}

void UITipTheme::ScrollToTopLocked() {
    engine::ScrollRect* scroll = mScrollList.Get();
    if (!scroll) return;
    scroll->StopMovement();
    scroll->vertical = true;  // a locked list keeps its place otherwise
    scroll->SetVerticalNormalizedPosition(1);
    scroll->vertical = false;
}

// ---- show and close

void UITipTheme::KeepClearOfBanner() {
    engine::ScrollRect* scroll = mScrollList.Get();
    engine::Node* panel = node().Find("Panel");
    if (!scroll || !panel) return;
    engine::Node& list = scroll->node();
    // Measured once, before the first change below. Later calls find a list that may already be
    // lifted, and measuring that would take the lifted margin for the template's.
    if (!listInsets_) {
        // The template's margins: the list's window inside the panel, the panel inside the screen (the
        // panel's slide-in ends centred).
        const engine::Vector2 size = list.sizeDelta(), at = list.anchoredPosition();
        listInsets_ = {-size.y / 2 - at.y, -size.y / 2 + at.y, -panel->sizeDelta().y / 2};
    }
    // With a list height delta of -200 at y -20 in a panel with delta -40, the margins are top
    // 120, bottom 80 and panel 20. A banner inset of 100 gives lifted = max(80, 100 + 12 - 20) =
    // 92, so the delta becomes -212 and y (92 - 120) / 2 = -14. With no banner the maximum is 80
    // again, which restores -200 and -20.
    const auto [top, bottom, panelMargin] = *listInsets_;
    // Only the list's window moves up: the panel still fills the screen behind the banner.
    const float lifted = std::max(bottom, UIGame::BannerInset() + kBannerGap - panelMargin);
    const engine::Vector2 size{list.sizeDelta().x, -(top + lifted)};
    // The position depends on the same two margins, so an unchanged size means there is nothing to
    // move either.
    if (size == list.sizeDelta()) return;
    list.SetSizeDelta(size);
    list.SetAnchoredPosition({list.anchoredPosition().x, (lifted - top) / 2});
}

void UITipTheme::Show(bool playAnim) {
    // A close still under way is cancelled too, and closing_ is cleared with it; left set, it
    // would make the next Close return at once.
    StopRoutine(steps_);
    closing_ = false;
    KeepClearOfBanner();
    node().SetActive(true);
    node().SetAsLastSibling();
    sonDialog = {};
    ClearFloatSonDialog();
    MakeRelationship();
    BeforeShowStep();
    steps_ = StartRoutine(ShowSteps(playAnim));
}

engine::Routine UITipTheme::ShowSteps(bool playAnim) {
    // The pieces wait at their start while the list is brought up to date, rather than showing the
    // finished look for two frames and then jumping back.
    if (playAnim) PutAnimsAtStart();
    RefreshLockStates();
    co_await engine::NextFrame();
    // Must follow RefreshLockStates: SetOneItemUse asks each item whether it is locked to decide
    // which ones get their "use" button back.
    SetOneItemUse(ThemeInUse());
    ShowNewBadges();
    // The theme at opening, which CloseSteps compares with the one in use to see whether the
    // choice changed.
    lastThemeIndex = ThemeInUse();
    ScrollToTopLocked();
    RefreshCoin();
    PreloadOwnedThemes();
    co_await engine::NextFrame();
    // With nothing to animate the show is finished by hand; AfterShow is what lets the list scroll
    // again.
    if (playAnim && HasAnims())
        StartShowOneByOne(0);
    else
        AfterShowStep();
}

void UITipTheme::PreloadOwnedThemes() {
    const auto* setting = data::DataSetting::Instance();
    const UIControl* router = UIControl::gUIControl();
    if (!setting || !router) return;
    for (int index : setting->GetUnLockTheme()) PreloadTheme(index);
}

void UITipTheme::PreloadTheme(int index) {
    const UIControl* router = UIControl::gUIControl();
    // The index comes from stored unlocks as well as from the list, so it is checked before it
    // reaches the router's table.
    if (!router || index < 0 || index >= int(router->themeList.size())) return;
    // Choosing a theme then swaps pictures already in memory instead of reading them in that frame.
    const std::vector<int>& entry = router->themeList[std::size_t(index)];
    auto& preload = app().Service<engine::SpritePreload>();
    // In a theme's entry, element 2 selects the background and element 1 the card back.
    preload.Request("Textures/Bg", UISpritePool::BgName(entry[2]));
    preload.Request(UISpritePool::UI_ATLAS, UISpritePool::CardBackSpriteName(entry[1]));
}

void UITipTheme::PutAnimsAtStart() {
    for (const auto& ref : anims) {
        engine::TweenAnimation* piece = ref.Get();
        if (!piece) continue;
        piece->DORestart();
        if (const engine::TweenPtr& tween = piece->tween()) tween->Goto(0);
    }
}

void UITipTheme::AfterShow() {
    if (engine::ScrollRect* scroll = mScrollList.Get()) scroll->vertical = true;
}

void UITipTheme::Close(bool /*playAnim*/) {
    // A second close while the first is running, or one on a hidden dialog, would otherwise run
    // the after-close work again.
    if (closing_ || !node().activeSelf()) return;
    closing_ = true;
    StopRoutine(steps_);
    steps_ = StartRoutine(CloseSteps());
}

engine::Routine UITipTheme::CloseSteps() {
    if (UIGame* game = Game())
        if (engine::Node* badge = game->mThemeTip.Get()) badge->SetActive(false);
    // Trying other themes and returning to the first one is not reported: only the themes at
    // opening and at closing are compared.
    if (ThemeInUse() != lastThemeIndex) {
        if (auto* analytics = pz::SolitaireAnalyics::Instance())
            analytics->UseTheme(std::to_string(ThemeInUse()));
        ReapplyCardSkin();
    }
    co_await engine::NextFrame();
    SignOutOfFloatParent(floatParentDialog);
    // The callback runs while this node is still active; hiding it is the routine's last step.
    RunOnce(afterCloseCallback);
    AfterClose();
    ScrollToTopLocked();
    closing_ = false;
    node().SetActive(false);
}

// ---- states

void UITipTheme::RefreshLockStates() {
    const auto* setting = data::DataSetting::Instance();
    UnLockTheme(setting ? setting->GetUnLockTheme() : std::vector<int>{0});
}

void UITipTheme::UnLockTheme(const std::vector<int>& unlocktheme) {
    // Everything is locked first, so a theme missing from the list ends up locked whatever its
    // item showed before. Indexes without an item are passed over.
    for (const auto& ref : themeItemList)
        if (UIThemeItem* item = ref.Get()) item->SetLocked(true);
    for (int index : unlocktheme)
        if (UIThemeItem* item = Item(index)) item->SetLocked(false);
}

void UITipTheme::SetOneItemUse(int index) {
    for (const auto& ref : themeItemList) {
        UIThemeItem* item = ref.Get();
        if (!item) continue;
        const bool inUse = item->rank == index;
        item->SetInUse(inUse);
        if (!inUse && !item->IsLocked()) item->SetLocked(false);  // owned again: its "use" button back
    }
}

void UITipTheme::ShowNewBadges() {
    const auto* setting = data::DataSetting::Instance();
    const std::vector<int> fresh = setting ? setting->GetNewThemeList() : std::vector<int>{};
    // Items not in the list get false, which takes away badges left from an earlier show.
    for (const auto& ref : themeItemList)
        if (UIThemeItem* item = ref.Get()) item->SetNew(Contains(fresh, item->rank));
}

void UITipTheme::SetOneThemeNew(int index) {
    if (auto* setting = data::DataSetting::Instance()) setting->SetNewTheme(index);
    if (UIThemeItem* item = Item(index)) item->SetNew(true);
}

void UITipTheme::RefreshCoin() {
    const auto* statistics = data::DataStatistics::Instance();
    // The dialog's copy of the balance, which UnLockThisTheme compares with the price; it has to
    // be refreshed after coins are spent.
    CoinNum = statistics ? statistics->CoinNum() : 0;
    if (engine::Text* text = CoinNumText.Get()) text->SetText(std::to_string(CoinNum));
}

// ---- use and unlock

void UITipTheme::UseTheme(int rank) {
    const UIControl* router = UIControl::gUIControl();
    // A theme without an entry in the router's table is ignored, since its background could not be
    // looked up.
    if (!router || rank < 0 || rank >= int(router->themeList.size())) return;
    UpdateTheme(rank, 0, 0, router->themeList[std::size_t(rank)][2]);
}

void UITipTheme::UpdateTheme(int index, int /*faceindx*/, int /*backindex*/, int bgindex) {
    SetOneItemUse(index);
    // UseTheme passes through here, so the choice is stored as soon as it is made, not when the
    // dialog closes.
    if (auto* setting = data::DataSetting::Instance()) setting->SetTheme(index);
    if (UIControl* router = UIControl::gUIControl()) router->SetThemeBg(bgindex);
    ReapplyCardSkin();
}

void UITipTheme::UnLockThisTheme(int rank) {
    UIControl* router = UIControl::gUIControl();
    if (!router) return;
    // Values 1 and 2 are not prices but ways to unlock: the daily-gift notice and the video offer.
    // Any other value is a price in coins, so no theme can cost exactly 1 or 2 coins.
    const int cost = router->GetCostByRank(rank);
    if (cost == 1) {
        // The notice takes a theme number, hence rank + 1; the other dialogs opened here take the
        // index.
        router->ShowTipThemeAbout(rank + 1, true);
    } else if (cost == 2) {
        router->ShowTipNewSkinVideoGet(
            rank,
            [self = Weak<UITipTheme>(), rank] {
                if (UITipTheme* tip = self.Get()) tip->WatchVideoFor(rank);
            },
            true);
    } else {
        auto* statistics = data::DataStatistics::Instance();
        // SpendCoin is tried last because it has an effect: it is reached only when the balance
        // covers the cost, and the theme is unlocked only when it succeeds.
        if (CoinNum < cost || !statistics || !statistics->SpendCoin(cost)) return;
        if (auto* setting = data::DataSetting::Instance()) setting->SetUnLockTheme(rank);
        RefreshLockStates();
        SetOneItemUse(ThemeInUse());
        PreloadTheme(rank);
        RefreshCoin();
        router->ShowTipNewSkin(rank, true);
    }
}

void UITipTheme::WatchVideoFor(int rank) {
    UIControl* router = UIControl::gUIControl();
    auto* user = data::DataGameUser::Instance();
    RewardedVideoAds& ads = RewardedVideoAds::Current();
    const int watchedToday = user ? user->GetDataDailyGiftSave().oneDayAdTimes : 0;
    if (!ads.IsVideoReady() || watchedToday > kMaxDailyVideos) {
        if (router) router->ShowTipVideoUnavailable(true);
        return;
    }
    ads.ShowRewardedVideo([self = Weak<UITipTheme>(), rank](bool watched) {
        // A video that was not watched to its reward, or that ends after the dialog is gone,
        // unlocks nothing.
        if (UITipTheme* tip = self.Get(); tip && watched) tip->RewardedVideoGetNewTheme(rank);
    });
}

void UITipTheme::RewardedVideoGetNewTheme(int rank) {
    if (auto* user = data::DataGameUser::Instance()) user->SetOneDayAdTimes();
    if (auto* setting = data::DataSetting::Instance()) setting->SetUnLockTheme(rank);
    RefreshLockStates();
    SetOneItemUse(ThemeInUse());
    // Loads the new theme's pictures now, as the next show would do for all owned themes, because
    // the player may choose it straight away.
    PreloadTheme(rank);
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipNewSkin(rank, true);
}

}  // namespace screens
