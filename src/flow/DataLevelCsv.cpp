/*
 * Loads level lines from text resources and hands them out as lists of numbers. Awake fills the
 * lists: groups 1 to 3 keep a randomly placed window of lines, while group 4 and the daily levels
 * are kept whole. The getters then pick a line by level and parse it on request, so they find
 * nothing before Awake has run.
 */
#include "flow/DataLevelCsv.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "data/DataGameUser.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace flow {

// Accepts both line endings and drops empty lines, so later indexes count only lines with content:
// "a\r\n\nb" gives "a" and "b".
std::vector<std::string> DataLevelCsv::SplitLines(std::string text) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

void DataLevelCsv::Awake() {
    LoadGroup(1, conf1, level1BeginLine, allLevelData1);
    LoadGroup(2, conf2, level2BeginLine, allLevelData2);
    LoadGroup(3, conf3, level3BeginLine, allLevelData3);
    allLevelData4 = ReadLines(conf4);
    allDailyLevelData = ReadLines(conf5);
}

// A resource that cannot be loaded gives an empty list, which the getters report as having no
// stages.
std::vector<std::string> DataLevelCsv::ReadLines(const std::string& resource) const {
    auto text = app().Service<engine::Resources>().LoadText("Level/" + resource);
    return text ? SplitLines(std::move(*text)) : std::vector<std::string>{};
}

void DataLevelCsv::LoadGroup(int group, const std::string& resource, int& beginLine,
                             std::vector<std::string>& list) {
    const std::vector<std::string> lines = ReadLines(resource);
    beginLine = app().random().Range(0, kBeginLineLimits.at(static_cast<std::size_t>(group - 1)));
    engine::Log::Info(fmt::format("level{}BeginLine {}", group, beginLine));
    // The window ends early at the end of the file, so the list can hold fewer than kGroupLines
    // entries.
    for (int i = beginLine; i < beginLine + kGroupLines && i < static_cast<int>(lines.size()); ++i)
        list.push_back(lines[static_cast<std::size_t>(i)]);

    auto* user = data::DataGameUser::Instance();
    if (!user) return;
    const auto& playing = user->GetDataGamePlayingSave();
    if (playing.LastChapter != group) return;
    // Adds the line of the game last played, since the new random window may not contain it.
    // LastLevel counts from 1, so a begin line of 120 and level 5 give index 124. It becomes the
    // list's last entry, behind the window.
    const int last = playing.LastBeginLine + playing.LastLevel - 1;
    if (last < 0 || last >= static_cast<int>(lines.size())) return;
    list.push_back(lines[static_cast<std::size_t>(last)]);
    engine::Log::Info(fmt::format("level{}Data++ {}", group, last));
}

// The daily levels are not a group here; they have their own getter.
const std::vector<std::string>* DataLevelCsv::Group(int index) const {
    switch (index) {
        case 1:
            return &allLevelData1;
        case 2:
            return &allLevelData2;
        case 3:
            return &allLevelData3;
        case 4:
            return &allLevelData4;
        default:
            return nullptr;
    }
}

std::vector<int> DataLevelCsv::ParseLine(const std::string& line) {
    std::vector<int> values;
    std::string_view rest = line;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view part = rest.substr(0, end);
        int value = 0;
        const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Takes a part only when all of it is a number that fits an int. "3;;12a;7" gives 3 and 7,
        // so a skipped part shifts the later values forward.
        if (!part.empty() && error == std::errc{} && ptr == part.data() + part.size())
            values.push_back(value);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return values;
}

// Levels count from 1 here, but from 0 in GetDailyLevelData.
std::vector<int> DataLevelCsv::GetLevelData(int level, int index) const {
    const auto* group = Group(index);
    if (!group || level < 1 || static_cast<int>(group->size()) < level) {
        engine::Log::Info("no stages");
        return {};
    }
    return ParseLine((*group)[static_cast<std::size_t>(level - 1)]);
}

std::vector<int> DataLevelCsv::GetDailyLevelData(int level) const {
    engine::Log::Info(fmt::format("levelindex {}", level));
    if (level < 0 || level >= static_cast<int>(allDailyLevelData.size())) {
        engine::Log::Info("no stages");
        return {};
    }
    return ParseLine(allDailyLevelData[static_cast<std::size_t>(level)]);
}

// Chapters other than 1 to 3 have no random window, hence 0.
int DataLevelCsv::GetBeginLine(int chapter) const {
    const int line = chapter == 1   ? level1BeginLine
                     : chapter == 2 ? level2BeginLine
                     : chapter == 3 ? level3BeginLine
                                    : 0;
    engine::Log::Info(fmt::format("retun beginline = {}", line));
    return line;
}

}  // namespace flow
