#pragma once
// The secondary deal lists in text form under "Level/": one deal a line, integers separated by ";".
// Nothing deals from them; they are kept readable so that their files keep their form.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace flow {

class DataLevelCsv : public pz::Singleton<DataLevelCsv> {
  public:
    static constexpr int kGroupLines = 200;
    // The first line of groups 1 to 3 is drawn below these.
    static constexpr std::array<int, 3> kBeginLineLimits = {4653, 9024, 9800};

    std::string conf1 = "level1";
    std::string conf2 = "level2";
    std::string conf3 = "level3";
    std::string conf4 = "easyOne";
    std::string conf5 = "DailyLevel";
    int level1BeginLine = 0;
    int level2BeginLine = 0;
    int level3BeginLine = 0;
    std::vector<std::string> allLevelData1;
    std::vector<std::string> allLevelData2;
    std::vector<std::string> allLevelData3;
    std::vector<std::string> allLevelData4;
    std::vector<std::string> allDailyLevelData;

    // Line `level` (from 1) of group `index` (1 to 4); empty with "no stages" when there is none.
    [[nodiscard]] std::vector<int> GetLevelData(int level, int index) const;
    // Line `level` (from 0) of the daily list.
    [[nodiscard]] std::vector<int> GetDailyLevelData(int level) const;
    [[nodiscard]] int GetBeginLine(int chapter) const;

    // The non-empty lines of a text, Windows line ends taken as plain ones.
    [[nodiscard]] static std::vector<std::string> SplitLines(std::string text);

  protected:
    void Awake() override;

  private:
    void LoadGroup(int group, const std::string& resource, int& beginLine, std::vector<std::string>& list);
    [[nodiscard]] std::vector<std::string> ReadLines(const std::string& resource) const;
    [[nodiscard]] const std::vector<std::string>* Group(int index) const;
    [[nodiscard]] static std::vector<int> ParseLine(const std::string& line);
};

}  // namespace flow
