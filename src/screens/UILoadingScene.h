#pragma once
// The loading screen: covers everything while it brings the game up one piece per frame with a
// counting percentage and a bar filling with it, then shows the game screen and goes away.

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace screens {

class UILoadingScene : public engine::Component {
  public:
    engine::WeakRef<engine::Node> canvasAd;
    engine::WeakRef<engine::Text> textLoading;
    engine::WeakRef<engine::Image> progressFill;  // the bar's fill, filled by the same share

    // Still covering the screen.
    [[nodiscard]] bool IsShow() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine LoadRoutine();
    // Shows the share loaded: the percentage text and the bar's fill.
    void SetText(int percent);
    void FinishLoading();
};

}  // namespace screens
