/*
 * Drives the daily calendar from the saved months. BeforeShow picks the month, taking over a day
 * just won, and starts Refresh, which fills the cells, selects a day, draws the progress and,
 * after a win, waits for the celebration. Taps and refreshes meet in SelectDay, which copies the
 * date into the dialog and the daily data. The play paths store a callback and close, and
 * DoAfterClose runs it. These steps share the month index, the selected date and the win flags,
 * and the cells must exist before a refresh can fill them.
 */
#include "screens/dialogs/UITipDaily.h"

#include <algorithm>
#include <array>

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameDaily.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/AdSdkRequests.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UILoadingScene.h"
#include "screens/dialogs/UIDailyItem.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

constexpr std::array<const char*, 12> kMonthKeys = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                    "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                    "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
// Both sizes give the grid the same height, spacing aside: 6 rows of 50 or 5 rows of 60 make 300.
constexpr engine::Vector2 kSixWeekCell{70, 50};
constexpr engine::Vector2 kFiveWeekCell{70, 60};
constexpr int kMaxDays = 31;
constexpr float kCrownTilt = 12;  // degrees
constexpr float kGlyphWidth = 0.64f;  // ems, a glyph of an alphabet, on the wide side

// An empty key gives an empty text without a lookup, so a month that MonthKey does not know leaves
// its title blank.
std::string Localized(const std::string& key) {
    auto* setting = data::DataSetting::Instance();
    return setting && !key.empty() ? setting->GetTextByKey(key) : std::string();
}

// A month's calendar figures, checked against its month id: a stored month number, weekday or day
// count that cannot be right is replaced by the one the id gives, and logged.
struct MonthView {
    int year = 0;
    int month = 0;  // 0 when neither the record nor its id names a month
    int firstDayOfWeek = 0;
    int days = 0;
    bool sixWeeks = false;

    explicit MonthView(const data::DataMonthState& m) {
        // Month ids count from 1 for January 2000. Id 290 gives index 24289, so the year is 24289
        // / 12 = 2024 and the month 24289 % 12 + 1 = 2, February.
        const int index = m.monthId + 24000 - 1;  // months since year 0
        const int idYear = index / 12, idMonth = index % 12 + 1;
        // Division and remainder of a negative index round toward zero and would name a wrong
        // month, so the figures from the id count only when the index is not negative.
        const bool idValid = index >= 0;
        month = m.month;
        if (month < 1 || month > 12) {
            engine::Log::Warning("UITipDaily: ignored month " + std::to_string(m.month));
            month = idValid ? idMonth : 0;
        }
        // The year is taken from the id alone; the day records' own years are not consulted.
        year = idValid ? idYear : 0;
        const int calendarDays = month ? engine::DateTime::DaysInMonth(year, month) : kMaxDays;
        // Never more than the stored days, so an index below `days` is valid in dayList; ShowMonth
        // and ShowProgress rely on this.
        days = std::min<int>(int(m.dayList.size()), calendarDays);
        if (int(m.dayList.size()) > calendarDays)
            engine::Log::Warning("UITipDaily: ignored days beyond " + std::to_string(calendarDays) + " (" +
                                 std::to_string(m.dayList.size()) + " stored)");
        firstDayOfWeek = m.firstDayOfWeek;
        if (firstDayOfWeek < 0 || firstDayOfWeek > 6) {
            engine::Log::Warning("UITipDaily: ignored first weekday " + std::to_string(m.firstDayOfWeek));
            firstDayOfWeek = month ? engine::DateTime{year, month, 1}.DayOfWeek() : 0;
        }
        // Rounds up to whole weeks. A 30-day month starting on weekday 6 needs (6 + 30 + 6) / 7 =
        // 6 rows, while one starting on weekday 5 gives 41 / 7 = 5.
        const int rows = (firstDayOfWeek + days + 6) / 7;
        sixWeeks = m.weekCountOfMonth > 5 || rows > 5;
    }
};

}  // namespace

std::string UITipDaily::MonthKey(int month) {
    return month >= 1 && month <= 12 ? kMonthKeys[std::size_t(month - 1)] : "";
}

// A full month fails the `finished < days` test and falls through to the third tier: 28 of 28
// gives "3_", 27 of 28 gives "2_". The `days > 0` test keeps a month without days, where 0 equals
// 0, from earning the top medal.
std::string UITipDaily::MedalTier(int finished, int days) {
    if (finished >= 10 && finished < 20) return "1_";
    if (finished >= 20 && finished < days) return "2_";
    if (finished == days && days > 0) return "3_";
    return "";
}

// ---- creation

void UITipDaily::InitWidgets() {
    UIFloatDialog::InitWidgets();
    // A missing widget is logged and leaves an empty reference, which the code below tests before
    // each direct use.
    auto node = [this](std::string_view name) {
        engine::Node* found = FindWidget(name);
        if (!found) engine::Log::Warning("UITipDaily: no widget " + std::string(name));
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    parentOfDay = node("parentOfDay");
    textMonth = WeakOf(FindWidget<engine::Text>("textMonth"));
    mPlayButton = node("mPlayButton");
    mAdPlayButton = node("mAdPlayButton");
    textPlayButton = WeakOf(FindWidget<engine::Text>("textPlayButton"));
    mButtonNext = node("mButtonNext");
    mButtonPreview = node("mButtonPreview");
    mMask = node("mMask");
    imgBar = WeakOf(FindWidget<engine::Image>("imgBar"));
    textOneMonthCount = WeakOf(FindWidget<engine::Text>("textOneMonthCount"));
    textAllCount = WeakOf(FindWidget<engine::Text>("textAllCount"));
    textOneMonthDescription = WeakOf(FindWidget<engine::Text>("textOneMonthDescription"));
    textAllDescription = WeakOf(FindWidget<engine::Text>("textAllDescription"));
    textOneMonthDay = WeakOf(FindWidget<engine::Text>("textOneMonthDay"));
    mSolved = node("mSolved");
    mUnSolved = node("mUnSolved");
    mCrown = node("mCrown");
    imgMedal = WeakOf(FindWidget<engine::Image>("imgMedal"));
    auto bind = [this](const char* name, void (UITipDaily::*action)()) {
        SetBtnOnClick(FindWidget<engine::Button>(name), [self = Weak<UITipDaily>(), action] {
            if (UITipDaily* dialog = self.Get()) (dialog->*action)();
        });
    };
    bind("mButtonPreview", &UITipDaily::BtnPreview);
    bind("mButtonNext", &UITipDaily::BtnNext);
    bind("mPlayButton", &UITipDaily::BtnPlay);
    bind("mAdPlayButton", &UITipDaily::BtnAdPlay);
    bind("BtnShowDailyGuide", &UITipDaily::BtnShowDailyGuide);
}

void UITipDaily::Build() {
    CreateCells();
    const bool landscape = app().screen().isLandscape();
    Layout(landscape);
    KeepClearOfBanner(landscape);
}

void UITipDaily::Start() {
    CreateCells();
}

void UITipDaily::CreateCells() {
    // Build, Start and BeforeShow each call this, and the first call that finds the parent makes
    // the cells. The flag is set only after that, so a call made too early leaves a later one free
    // to try again.
    if (cellsCreated_) return;
    engine::Node* parent = parentOfDay.Get();
    if (!parent) return;
    cellsCreated_ = true;
    for (int i = 0; i < kCells; ++i) {
        UIDailyItem* item = UIDailyItem::Create(*parent, [self = Weak<UITipDaily>()](UIDailyItem& cell) {
            if (UITipDaily* dialog = self.Get()) dialog->SelectDay(cell);
        });
        if (!item) return;
        item->node().SetName("Cell" + std::to_string(i));  // so a script can tap a day by its place
        // The order in the list is the order in the grid; ShowMonth turns a list index into a
        // date.
        dailyItemList.push_back(item->Weak<UIDailyItem>());
    }
}

void UITipDaily::Update() {
    const int landscape = app().screen().isLandscape() ? 1 : 0;
    // The layout is redone only when the orientation differs from the last one. The initial -1
    // matches neither, so a dialog not yet laid out gets its layout here. The banner fit is worked
    // out again in each update.
    if (landscape != laidOut_) Layout(landscape == 1);
    KeepClearOfBanner(landscape == 1);
    UIFloatDialog::Update();
}

void UITipDaily::KeepClearOfBanner(bool landscape) {
    // The panel fills a landscape screen's height: under a bottom banner it shrinks into the room
    // above the ad, which would otherwise cover the play button. A portrait screen has room below it.
    engine::Node* panel = node().Find("Fit/Panel");
    if (!panel) return;
    const float height = node().rect().height;
    const float share = landscape ? UIGame::ShareAboveBanner(height) : 1.f;
    panel->SetLocalScale({share, share, 1});
    // Scaling alone would leave half of the freed height at each edge. With a height of 720 and a
    // share of 0.9 the panel moves up by 0.1 * 720 / 2 = 36, so the whole 72 lies at the bottom.
    // In portrait the share is 1 and the offset 0.
    panel->SetAnchoredPosition({0, (1 - share) * height / 2});
}

// ---- show and refresh

void UITipDaily::BeforeShow() {
    CreateCells();
    Layout(app().screen().isLandscape());
    auto* daily = data::DataGameDaily::Instance();
    if (!daily) return;
    const auto& months = daily->dataGameDailySave.monthList;
    // Only before the first pick is the index negative: the calendar then opens on the last month.
    // Later openings keep the month the player left. With no months it stays -1, ShownMonth
    // returns none and Refresh ends at once.
    if (currentMonthIndex < 0) {
        currentMonthIndex = int(months.size()) - 1;
        SetActive(mButtonNext, false);
        SetActive(mButtonPreview, currentMonthIndex > 0);
    }
    SetText(textAllCount, std::to_string(daily->GetAllMonthFinishDaysCount()));
    if (isWinDaily) {
        const auto& save = daily->dataGameDailySave;
        selectYear = save.selectYear;
        selectMonth = save.selectMonth;
        selectDay = save.selectDay;
        // The won day's month is the one to show, even when the game was one restored at start.
        const int id = data::DataMonthState::MonthId(selectYear, selectMonth);
        // A month missing from the list leaves the current index alone. When the month does
        // change, the paging arrows are set again to suit its place in the list.
        for (std::size_t i = 0; i < months.size(); ++i)
            if (months[i].monthId == id && int(i) != currentMonthIndex) {
                currentMonthIndex = int(i);
                SetActive(mButtonPreview, i > 0);
                SetActive(mButtonNext, i + 1 < months.size());
            }
        // Used up here, so the next opening does not jump back to the won day.
        isWinDaily = false;
    }
    SetTextWidth();
    // Comes last, because Refresh reads the month index and the selected date settled above.
    StartRoutine(Refresh());
}

const data::DataMonthState* UITipDaily::ShownMonth() const {
    auto* daily = data::DataGameDaily::Instance();
    if (!daily) return nullptr;
    const auto& months = daily->dataGameDailySave.monthList;
    if (currentMonthIndex < 0 || currentMonthIndex >= int(months.size())) return nullptr;
    return &months[std::size_t(currentMonthIndex)];
}

engine::Routine UITipDaily::Refresh() {
    const data::DataMonthState* month = ShownMonth();
    if (!month) co_return;
    // Stays set while the celebration is awaited, so Page refuses to change the month under it.
    refreshing_ = true;
    // The cells are filled first, since ShowSelection looks for the day among them. This must also
    // precede Celebrate, which clears the showFinishAni flag that ShowMonth reads.
    ShowMonth(*month);
    ShowSelection();
    ShowProgress(*month);
    if (showFinishAni) co_await Celebrate();
    showChest = false;  // the calendar offers no chest
    refreshing_ = false;
}

void UITipDaily::ShowMonth(const data::DataMonthState& month) {
    const MonthView view(month);
    SetText(textMonth, Localized(MonthKey(view.month)));
    if (auto* grid =
            parentOfDay.Get() ? parentOfDay.Get()->GetComponent<engine::GridLayoutGroup>() : nullptr) {
        grid->cellSize = view.sixWeeks ? kSixWeekCell : kFiveWeekCell;
        grid->SetDirty();
    }
    for (int i = 0; i < int(dailyItemList.size()); ++i) {
        UIDailyItem* cell = dailyItemList[std::size_t(i)].Get();
        if (!cell) continue;
        // Cells before the first weekday give a negative value and stay empty. With a first
        // weekday of 3, cell 3 gives 0 and shows day 1.
        const int d = i - view.firstDayOfWeek;
        if (d < 0 || d >= view.days) {
            cell->UpdateState(std::nullopt, false);
            continue;
        }
        // A copy, so that writing the date into it below leaves the saved month unchanged.
        data::DataDayState day = month.dayList[std::size_t(d)];
        // The cell's place is the date: the stored fields only say how the day went.
        day.year = view.year;
        day.month = view.month;
        day.day = d + 1;
        // The second argument is true for the day just won alone, the same cell that Celebrate
        // later asks for its medal animation.
        cell->UpdateState(day, showFinishAni && d + 1 == selectDay, d + 1);
    }
}

void UITipDaily::ShowSelection() {
    int day = 0;
    // With no date chosen yet, today's day number is tried in the month on show. A chosen day
    // needs both parts above zero; a day of 0 with a month set selects nothing.
    if (selectDay == 0 && selectMonth == 0)
        day = app().localTime().Today().day;
    else if (selectDay > 0 && selectMonth > 0)
        day = selectDay;
    UIDailyItem* cell = day > 0 ? CellOfDay(day) : nullptr;
    // If the cell is empty or locked, nothing is selected, and after a page turn the play buttons
    // stay disabled.
    if (cell && !cell->IsEmpty() && !cell->IsLocked()) SelectDay(*cell);
}

void UITipDaily::ShowProgress(const data::DataMonthState& month) {
    // Uses the same checked day count as the grid, so the bar and the cells agree. With 12 of 30
    // days finished the bar fills to 0.4 and the medal is "icon_medals_1_small".
    const MonthView view(month);
    int finished = 0;
    for (int d = 0; d < view.days; ++d)
        finished += month.dayList[std::size_t(d)].dayState == data::Define::DayState::isFinish;
    if (engine::Image* bar = imgBar.Get())
        bar->SetFillAmount(view.days ? float(finished) / float(view.days) : 0.f);
    SetText(textOneMonthCount, std::to_string(finished));
    SetText(textOneMonthDay, std::to_string(view.days));
    if (engine::Image* medal = imgMedal.Get())
        medal->SetSprite("icon_medals_" + MedalTier(finished, view.days) + "small");
}

engine::Routine UITipDaily::Celebrate() {
    engine::Log::Info("UITipDaily celebrates day " + std::to_string(selectDay));
    // The mask also marks the celebration for IsCelebrating, so BackKey is ignored until it goes
    // down at the end.
    SetActive(mMask, true);
    // Cleared before the first wait, so the win is celebrated once and a later refresh does not
    // repeat it.
    showFinishAni = false;
    co_await engine::Wait(0.5f);
    if (engine::Node* crown = mCrown.Get()) {
        // Scale and tilt are set before the crown is activated, so it does not appear for a moment
        // at full size.
        crown->SetLocalScale({0, 0, 1});
        crown->SetLocalRotation(-kCrownTilt);
        crown->SetActive(true);
        // The crown swings upright as it grows and tips away as it shrinks. Tilted, it is drawn
        // straight from its sprite: an upright one would be rescaled into a new picture every frame.
        engine::DOScale(*crown, 1.f, 0.3f)->SetEase(engine::Ease::OutBack);
        engine::DOLocalRotate(*crown, 0.f, 0.3f)->SetEase(engine::Ease::OutBack);
        // The delay is the 0.3 s of growth plus 0.8 s of rest, so the second turn starts at 1.1 s,
        // well after the first has ended.
        engine::DOLocalRotate(*crown, kCrownTilt, 0.3f)->SetEase(engine::Ease::InBack).SetDelay(0.3f + 0.8f);
        engine::DOScale(*crown, 0.f, 0.3f)
            ->SetEase(engine::Ease::InBack)
            .SetDelay(0.3f + 0.8f)
            .OnComplete([weak = crown->Weak()] {
                if (engine::Node* c = weak.Get()) c->SetActive(false);
            });
    }
    // Matches the crown's whole run, 0.3 + 0.8 + 0.3 = 1.4 s, so the medal starts when the crown
    // has gone. With the other two waits the mask is up for about 2.4 s.
    co_await engine::Wait(1.4f);
    // The cell is looked up after the waits instead of being held across them; if it is gone, the
    // medal is skipped.
    if (UIDailyItem* cell = CellOfDay(selectDay)) cell->ShowMetalAni();
    co_await engine::Wait(0.5f);
    SetActive(mMask, false);
}

bool UITipDaily::IsCelebrating() const {
    const engine::Node* mask = mMask.Get();
    return mask && mask->activeSelf();
}

UIDailyItem* UITipDaily::CellOfDay(int day) const {
    for (const auto& ref : dailyItemList)
        if (UIDailyItem* cell = ref.Get(); cell && !cell->IsEmpty() && cell->Day() == day) return cell;
    return nullptr;
}

// ---- selection and paging

void UITipDaily::SelectDay(UIDailyItem& item) {
    // Blank cells before and after the month carry no day, so a tap on one changes nothing.
    if (!item.dayState) return;
    const data::DataDayState& day = *item.dayState;
    engine::Log::Info("play month " + std::to_string(day.month) + " day " + std::to_string(day.day));
    selectDay = day.day;
    selectMonth = day.month;
    selectYear = day.year;
    if (auto* daily = data::DataGameDaily::Instance()) daily->SetDaySelect(day.year, day.month, day.day);
    // Clears the frames on all cells first, which keeps a single day framed.
    ClearSelectionFrames();
    // Page disables the buttons; selecting a day is what enables them again.
    SetPlayButtonsInteractable(true);
    item.ShowSelected(true);
    SetActive(mPlayButton, true);
    SetActive(mAdPlayButton, false);
    const bool finished = day.dayState == data::Define::DayState::isFinish;
    SetText(textPlayButton, Localized(finished ? "REPLAY" : "PLAY"));
    SetActive(mSolved, finished);
    SetActive(mUnSolved, !finished);
}

void UITipDaily::ClearSelectionFrames() {
    for (const auto& ref : dailyItemList)
        if (UIDailyItem* cell = ref.Get()) cell->ShowSelected(false);
}

void UITipDaily::SetPlayButtonsInteractable(bool interactable) {
    for (const auto* ref : {&mPlayButton, &mAdPlayButton})
        if (engine::Node* button = ref->Get())
            if (auto* b = button->GetComponent<engine::Button>()) b->interactable = interactable;
}

bool UITipDaily::Page(int step) {
    auto* daily = data::DataGameDaily::Instance();
    // A refresh still running, celebration included, blocks paging, so two refreshes do not
    // overlap through the arrows.
    if (!daily || refreshing_) return false;
    const int count = int(daily->dataGameDailySave.monthList.size());
    const int target = currentMonthIndex + step;
    if (target < 0 || target >= count) return false;  // the first or last month: refused
    currentMonthIndex = target;
    SetActive(mButtonPreview, target > 0);
    SetActive(mButtonNext, target < count - 1);
    // Done before the refresh, because ShowSelection may find no day to select and then nothing
    // must be playable.
    SetPlayButtonsInteractable(false);
    ClearSelectionFrames();
    selectDay = daily->GetLastUnfinishedDayInMonth(target);
    // The month goes through MonthView, so a stored number that cannot be right is replaced just
    // as it is in the cells.
    selectMonth = MonthView(daily->dataGameDailySave.monthList[std::size_t(target)]).month;
    StartRoutine(Refresh());
    return true;
}

void UITipDaily::BtnPreview() {
    Page(-1);
}

void UITipDaily::BtnNext() {
    Page(+1);
}

// ---- playing

namespace {

int PlayTimes() {
    const auto* statistics = data::DataStatistics::Instance();
    return statistics ? statistics->PlayTimes() : 0;
}

// What both play buttons do once the calendar has closed: the selected day, in daily mode.
// `leftGame` numbers the game the player left for it (0 the first), counted before the calendar
// recorded that game as played; -1 when none is reported.
void PlaySelectedDay(bool askInterstitial, int leftGame) {
    UIGame* game = UIGame::gInstance();
    if (!game) return;
    // The mode must be set before StartGame below, so that the game starts as a daily.
    game->gameMode = data::Define::GameMode::daily;
    // Read after the close, when BtnPlay may already have recorded the game that was left, so it
    // can differ from leftGame.
    const int playtimes = PlayTimes();
    if (askInterstitial) {
        if (auto* analytics = pz::SolitaireAnalyics::Instance())
            analytics->GameNumber(leftGame, "jump to daily");
        AdSdkRequests::Current().ShowSmartInterstitial(playtimes, {});
    }
    game->StartGame();
}

}  // namespace

void UITipDaily::BtnPlay() {
    UIGame* game = UIGame::gInstance();
    // Leaving the very first game for a daily reports it as the first game, not the second.
    const int leftGame = PlayTimes();
    // Only a game in progress is recorded; with none running the statistics stay as they are.
    if (game && game->isPlayingGame)
        if (auto* statistics = data::DataStatistics::Instance()) statistics->PlayDailyBattle();
    // The number is captured by value, since the statistics may have moved on by the time the
    // close ends.
    afterCloseCallback = [leftGame] { PlaySelectedDay(true, leftGame); };
    Close(true);
}

void UITipDaily::BtnAdPlay() {
    auto& ads = AdSdkRequests::Current();
    if (!ads.IsVideoReady()) return;
    // The dialog may be gone when the video ends, hence the weak reference. A video not watched to
    // the reward leaves the calendar open with its selection.
    ads.ShowRewardedVideo([self = Weak<UITipDaily>()](bool watched) {
        UITipDaily* dialog = self.Get();
        if (!watched || !dialog) return;
        // A player who has watched a video gets no interstitial as well; the -1 is then not
        // reported.
        dialog->afterCloseCallback = [] { PlaySelectedDay(false, -1); };
        dialog->Close(true);
    });
}

void UITipDaily::BtnShowDailyGuide() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipDailyGuide(true);
}

// ---- back key and close

void UITipDaily::BackKey() {
    if (IsCelebrating()) return;
    if (const auto* loading = app().FindObjectOfType<UILoadingScene>(); loading && loading->IsShow()) return;
    UIFloatDialog::BackKey();
}

// Replaces the inherited step without calling it, since that one belongs to dialogs that end with
// their close. The stored play callback runs before the node is hidden.
void UITipDaily::DoAfterClose() {
    // Kept for the run: hidden, not destroyed.
    SignOutOfFloatParent(floatParentDialog);
    RunOnce(afterCloseCallback);
    AfterClose();
    node().SetActive(false);
}

// ---- captions and layout

void UITipDaily::SetTextWidth() {
    struct Caption {
        engine::WeakRef<engine::Text>* text;
        float cap;
    };
    for (const Caption& c : {Caption{&textAllDescription, kAllDescriptionWidth},
                             Caption{&textOneMonthDescription, kMonthDescriptionWidth}}) {
        engine::Text* text = c.text->Get();
        if (!text) continue;
        // The words' width, estimated on the wide side (Cyrillic runs wider than Latin; wide scripts a
        // whole em): a caption that might not fit is capped, and a capped one only shrinks when its
        // words truly do not fit, so erring wide never makes one smaller, while erring narrow would
        // let an uncapped one run out of its box.
        float preferred = 0;
        for (std::size_t i = 0; i < text->text().size();) {
            const unsigned char lead = static_cast<unsigned char>(text->text()[i]);
            // The lead byte of a UTF-8 character tells its length, and the step below skips the
            // rest. A Cyrillic letter led by 0xD0 takes two bytes and counts 0.64 em; a Chinese
            // one led by 0xE4 takes three and counts a whole em.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            preferred += float(text->fontSize) * (length >= 3 ? 1.f : kGlyphWidth);
            i += length;
        }
        // Ten Latin letters at font size 20 are estimated at 10 * 20 * 0.64 = 128, under the cap
        // of 180, so the box becomes 128 wide. Twenty letters give 256, so the box stops at 180
        // and best fit is on.
        const bool capped = preferred > c.cap;
        text->bestFit = capped;
        text->node().SetSizeDelta({capped ? c.cap : preferred, kDescriptionHeight});
    }
}

void UITipDaily::Layout(bool landscape) {
    // Recorded at once, so Update does not lay out again until the screen turns.
    laidOut_ = landscape ? 1 : 0;
    struct Place {
        const char* path;
        engine::Vector2 portrait, landscape;
    };
    static constexpr Place kPlaces[] = {
        {"Fit", {680, 1090}, {1220, 690}},  // sizes of the panel
        {"Fit/Panel/Header", {0, 490}, {300, 270}},
        {"Fit/Panel/Calendar", {0, 130}, {-290, 10}},
        {"Fit/Panel/Side", {0, -295}, {300, -90}},
    };
    for (const Place& place : kPlaces) {
        engine::Node* n = node().Find(place.path);
        if (!n) continue;
        const engine::Vector2 at = landscape ? place.landscape : place.portrait;
        // The first row of the table holds sizes and the others positions, so "Fit" is resized
        // while the rest are moved.
        if (std::string_view(place.path) == "Fit")
            n->SetSizeDelta(at);
        else
            n->SetAnchoredPosition(at);
    }
}

}  // namespace screens
