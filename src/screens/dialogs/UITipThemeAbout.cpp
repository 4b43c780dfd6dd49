/*
 * Turns a theme's place in the daily queue and today's wins into a notice. SetMode gathers both,
 * DistanceOf converts them to days or wins, and Fill puts the number into the localised text.
 */
#include "screens/dialogs/UITipThemeAbout.h"

#include <algorithm>

#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "screens/UIControl.h"

namespace screens {

void UITipThemeAbout::InitWidgets() {
    if (auto* text = FindWidget<engine::Text>("textDaily")) textDaily = text->Weak<engine::Text>();
}

UITipThemeAbout::Distance UITipThemeAbout::DistanceOf(int queuePosition, int winsToday) {
    const int w = winsToday;
    int q = queuePosition;
    // Today's gifts come at 5, 10 and 15 wins; those already passed bring the theme nearer.
    if (w >= 5 && w <= 9)
        q += 1;
    else if (w >= 10 && w <= 14)
        q += 2;
    else if (w >= 15)
        q += 3;
    // Three gifts make a day. Place 1 with 7 wins becomes 2, since the gift at 5 has passed: 0
    // days, and 5 * 2 - 7 + 5 = 8 wins, which reaches the gift at 15. The wins only matter when
    // days is 0.
    const int days = q / 3;
    const int r = q % 3;
    return {days, 5 * r - w + 5};
}

std::string UITipThemeAbout::Fill(const std::string& text, int value) {
    const std::string replacement = std::to_string(value);
    std::string out;
    // Inserted digits are not scanned again, so 11 stays 11. The template must not contain a 1
    // meant literally.
    for (char c : text) {
        if (c == '1')
            out += replacement;
        else
            out += c;
    }
    return out;
}

void UITipThemeAbout::SetMode(int theme) {
    const UIControl* router = UIControl::gUIControl();
    const std::vector<int> queue = router ? router->GetDailyThemeList() : std::vector<int>{};
    const auto at = std::find(queue.begin(), queue.end(), theme);
    const int position = at == queue.end() ? -1 : int(at - queue.begin());
    auto* user = data::DataGameUser::Instance();
    const int winsToday = user ? user->GetDataDailyGiftSave().oneDayTimes : 0;
    const Distance distance = DistanceOf(position, winsToday);
    const auto* setting = data::DataSetting::Instance();
    const bool inDays = distance.days > 0;
    const int value = inDays ? distance.days : distance.wins;
    const std::string text = setting ? setting->GetTextByKey(inDays ? DAYS_KEY : WINS_KEY) : std::string();
    engine::Log::Info("day " + std::to_string(distance.days));
    engine::Log::Info("time " + std::to_string(value));
    if (engine::Text* label = textDaily.Get()) label->SetText(Fill(text, value));
}

}  // namespace screens
