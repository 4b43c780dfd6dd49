#pragma once
// A full-screen dialog with an appearance made of tween pieces: shown piece by piece, closed by
// playing the pieces backwards from the last.

#include <string>
#include <vector>

#include "engine/WeakRef.h"
#include "engine/tween/TweenAnimation.h"
#include "platform/core/TypeName.h"
#include "screens/dialogs/DialogTemplate.h"
#include "screens/dialogs/PzView.h"

namespace screens {

class UIDialog : public PzView {
  public:
    // Empty entries are allowed and skipped.
    std::vector<engine::WeakRef<engine::TweenAnimation>> anims;

    template <class T>
    static T* Create(engine::Node& parent, const std::string& name = {}) {
        return DialogTemplate::Create<T>(parent, name, pz::ShortTypeName<T>());
    }

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void CloseToJump(bool playAnim) override;

  protected:
    // The show of either kind: floating dialogs come to the front first and keep their anchors.
    void ShowDialog(bool playAnim, bool bringToFront);
    void StartShowOneByOne(std::size_t from);
    // Plays the pieces backwards, then `done` (the close or the close-to-jump bookkeeping).
    void CloseBackwards(bool playAnim, void (PzView::*done)());
    [[nodiscard]] bool HasAnims() const { return !anims.empty(); }

  private:
    engine::Routine ShowOneByOne(std::size_t from);
    engine::Routine PlayBackwards(void (PzView::*done)());

    engine::RoutineId sequence_;
};

}  // namespace screens
