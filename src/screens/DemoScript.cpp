/*
 * Builds a half-transparent black box with a text child when the component awakes.
 */
#include "screens/DemoScript.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace screens {

void DemoScript::Awake() {
    // 200 x 30 at (screen width / 2 - 100, 50) from the top left.
    node().SetAnchors({0.5f, 1}, {0.5f, 1});
    node().SetPivot({0.5f, 1});
    // With the pivot at the top centre, this puts the top edge 50 below the parent's top.
    node().SetAnchoredPosition({0, -50});
    node().SetSizeDelta({200, 30});
    auto* box = node().AddComponent<engine::Image>("UI", "white");
    box->SetColor({0, 0, 0, 0.5f});
    engine::Node& label = node().CreateChild("Text");
    label.SetAnchors({0, 0}, {1, 1});
    auto* text = label.AddComponent<engine::Text>("Click Here");
    // Copied once, so later changes to guiSkin do not reach the label.
    text->fontSize = guiSkin.fontSize;
}

}  // namespace screens
