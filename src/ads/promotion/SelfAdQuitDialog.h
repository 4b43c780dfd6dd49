#pragma once
// The promotion variant of the quit window ("PzAdQuit" on the ads canvas): a promoted app's picture
// above the exit, close and more buttons. Exit steps the app aside into the background; the picture
// opens the app's store page.

#include "ads/promotion/SelfAdView.h"
#include "engine/WeakRef.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pz {

class SelfAdQuitDialog : public SelfAdView {
  public:
    static constexpr const char* kName = "PzAdQuit";

    engine::WeakRef<engine::Node> boxRect;
    engine::WeakRef<engine::Image> uiAdImage;
    engine::WeakRef<engine::Button> uiCloseBtn, uiMoreBtn, uiExitBtn;
    engine::WeakRef<engine::Button> uiAdImg;  // the picture's button
    engine::WeakRef<engine::Node> uiChild;

    void InitWidgets() override;
    // Shows the dialog with `adUnit` (set by the quit rule) and loads its picture.
    void ShowQuitDialog();
    void Exit();
};

}  // namespace pz
