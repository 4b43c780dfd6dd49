#pragma once
// The in-house library's logger. A level is written when (flag & level) == level; lines read
// "yyyy-MM-dd HH:mm:ss <tag> <text>" in the app's local time.

#include <string>
#include <string_view>

namespace pz {

class PzLog {
  public:
    static constexpr int Enable_None = 0;
    static constexpr int Enable_Debug = 1;
    static constexpr int Enable_Info = 2;
    static constexpr int Enable_Warning = 4;
    static constexpr int Enable_Error = 8;
    static constexpr int DefaultFlag = Enable_Debug | Enable_Info | Enable_Warning | Enable_Error;  // 15

    static constexpr std::string_view DefaultTag = "[Pz]";
    static constexpr std::string_view IntegrationTag = "[Pz.Integration]";

    // The current mask (per app; 15 until SetLogType changes it).
    [[nodiscard]] static int flag();
    // Stores the mask, turns the engine's log off for 0 and on otherwise, then reports each level.
    static void SetLogType(int mask);
    [[nodiscard]] static bool IsAllow(int level);

    static void Debug(std::string_view text, std::string_view tag = DefaultTag);
    static void Info(std::string_view text, std::string_view tag = DefaultTag);
    static void Warning(std::string_view text, std::string_view tag = DefaultTag);
    static void Error(std::string_view text, std::string_view tag = DefaultTag);
    // An info line for the integration checks, tagged "[Pz.Integration]".
    static void IntegrationLog(std::string_view text);

    // One line as written: the local time, the tag and the text.
    [[nodiscard]] static std::string FormatLine(std::string_view tag, std::string_view text);
};

}  // namespace pz
