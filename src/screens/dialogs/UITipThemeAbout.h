#pragma once
// How far away a daily-gift theme is: in days, or in wins still needed today.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Text;
}

namespace screens {

class UITipThemeAbout : public UIFloatDialog {
  public:
    static constexpr const char* DAYS_KEY = "THEME_ABOUT_DAILY_2";
    static constexpr const char* WINS_KEY = "THEME_ABOUT_DAILY_1";

    engine::WeakRef<engine::Text> textDaily;

    // `theme` is a theme number.
    void SetMode(int theme);

    // What the notice counts: days when `days` > 0, else the wins still needed today.
    struct Distance {
        int days = 0;
        int wins = 0;
    };
    // From the theme's place in the daily queue and today's wins.
    [[nodiscard]] static Distance DistanceOf(int queuePosition, int winsToday);
    // The localised text with every "1" replaced by `value`.
    [[nodiscard]] static std::string Fill(const std::string& text, int value);

  protected:
    void InitWidgets() override;
};

}  // namespace screens
