#pragma once
// One day cell of the daily calendar: the day number in its locked, open or selected look, the
// crown of a won day, and the click that selects it. Empty cells (before the 1st, after the last
// day) show nothing and take no click.

#include <optional>

#include "data/DataDayState.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "platform/core/Callback.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace screens {

class UIDailyItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UIDailyItem";

    engine::WeakRef<engine::Text> mText, mLockText, mSelectext;
    engine::WeakRef<engine::Node> mDay;
    engine::WeakRef<engine::Node> mSelected;
    engine::WeakRef<engine::Node> mOpen;
    engine::WeakRef<engine::Node> mLock;
    engine::WeakRef<engine::Node> medal;
    pz::Callback<UIDailyItem&> callback;
    std::optional<data::DataDayState> dayState;

    // Builds a cell from its template under `parent`, empty, calling `cbclick` when clicked.
    static UIDailyItem* Create(engine::Node& parent, pz::Callback<UIDailyItem&> cbclick);

    // Shows the day (none: an empty cell). The number is the cell's own `day` (the calendar's place),
    // so a stored day number that disagrees cannot put a wrong number in the grid.
    void UpdateState(const std::optional<data::DataDayState>& datadaystate, bool showAni, int day = 0);
    void ShowSelected(bool show);
    void ShowMedal(bool showAni);
    void ShowMetalAni();
    void OnItemClick();

    [[nodiscard]] int Day() const { return day_; }
    [[nodiscard]] bool IsEmpty() const { return !dayState.has_value(); }
    [[nodiscard]] bool IsLocked() const;

  protected:
    void Awake() override;

  private:
    void FindWidgets();
    int day_ = 0;
};

}  // namespace screens
