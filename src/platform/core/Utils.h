#pragma once
// Small helpers of the in-house library the game calls directly.
//   Utils::SentToBack()           the app steps aside (the quit windows' Exit)
//   Utils::ParserInt(" -5 ", 0)   -5; text that is not a whole int answers the default

#include <optional>
#include <string_view>

namespace pz {

class Utils {
  public:
    // Sends the app to the background without ending it: a phone moves its task to the back; the
    // desktop minimises the window (headless, the app is paused).
    static void SentToBack();
    // Uniform in 0 .. max - 1 from the app's random source; 0 when max < 1.
    [[nodiscard]] static int GetRandomInt(int max);
    // The integer written in `text` (an optional sign, blanks around it), or `defVal`.
    [[nodiscard]] static int ParserInt(std::string_view text, int defVal);
    // The same, or none when the text is not an int (including one too large for an int).
    [[nodiscard]] static std::optional<int> TryParserInt(std::string_view text);
};

}  // namespace pz
