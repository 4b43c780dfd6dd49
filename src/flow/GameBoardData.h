#pragma once
// The two deal lists of the streaming-assets folder: "pz" (daily rounds) and "ey" (solvable rounds).
// Nothing deals from them; they are kept readable so that their files keep their form.

#include <optional>
#include <string>
#include <vector>

#include "flow/GameRound.h"
#include "platform/core/Singleton.h"

namespace flow {

class GameBoardData : public pz::Singleton<GameBoardData> {
  public:
    std::vector<GameRound> dailyRoundList;
    std::vector<GameRound> roundList;

    // A uniformly chosen solvable round; none while the list is empty.
    [[nodiscard]] std::optional<GameRound> GetSolvableRound() const;
    // Round `index` of the daily list, wrapped when too large; none while the list is empty.
    [[nodiscard]] std::optional<GameRound> GetDailyRound(int index) const;

    // Reads both files; the component does it when it starts.
    void Load();

  protected:
    void Start() override { Load(); }

  private:
    void Append(const std::string& fileName, std::vector<GameRound>& list) const;
};

}  // namespace flow
