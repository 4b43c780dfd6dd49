#pragma once
// The analytics events the screens report. Analytics sits beside the screens, so it implements this
// and installs itself per app; until then the calls only leave a log line.

#include <memory>
#include <string>
#include <string_view>

namespace screens {

class ScreenAnalyticsSink {
  public:
    virtual ~ScreenAnalyticsSink() = default;

    // The theme the player left the theme dialog with, when it changed; the index as text.
    virtual void UseTheme(const std::string& value) { NotInstalled("UseTheme", value); }

    // The sink of the current app: the installed one, else one that only logs.
    static ScreenAnalyticsSink& Current();
    // Installs `sink` for the current app (null puts the logging one back).
    static void Install(std::shared_ptr<ScreenAnalyticsSink> sink);

  private:
    static void NotInstalled(std::string_view event, const std::string& value);
};

}  // namespace screens
