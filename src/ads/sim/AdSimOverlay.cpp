/*
 * Draws the simulated ads as ordinary nodes on a canvas: one full-screen ad at a time, and banners
 * told apart by key. The overlay has no clock of its own. After ShowFullScreen the caller keeps
 * passing the state to UpdateFullScreen and ends with HideFullScreen. The canvas owns the nodes
 * and the overlay holds weak references, so calls made after a node is gone find nothing to
 * change.
 */
#include "ads/sim/AdSimOverlay.h"

#include <cmath>
#include <utility>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pz::sim {
namespace {

// With the anchors on opposite corners and no size delta, the node keeps its parent's size even
// when that changes.
void Stretch(engine::Node& node) {
    node.SetAnchors({0, 0}, {1, 1});
    node.SetPivot({0.5f, 0.5f});
    node.SetSizeDelta({0, 0});
    node.SetAnchoredPosition({0, 0});
}

// A rect of `size` hanging from a corner or edge of its parent: anchor and pivot at `at`.
void Pin(engine::Node& node, engine::Vector2 at, engine::Vector2 offset, engine::Vector2 size) {
    node.SetAnchors(at, at);
    node.SetPivot(at);
    node.SetSizeDelta(size);
    node.SetAnchoredPosition(offset);
}

// The text fills `parent`, so the caller sets its place and size by pinning the parent. The
// returned pointer belongs to the new node.
engine::Text* Label(engine::Node& parent, const char* name, std::string text, int size) {
    engine::Node& node = parent.CreateChild(name);
    Stretch(node);
    auto* label = node.AddComponent<engine::Text>(std::move(text));
    label->fontSize = size;
    label->style = engine::Text::Style::Bold;
    label->outline = {0, 0, 0, 0.8f};
    return label;
}

}  // namespace

// Video gives "adsim_video", so the atlas needs a sprite named this way for each format shown full
// screen.
std::string AdSimOverlay::CreativeSprite(AdSimFormat format) {
    return "adsim_" + std::string(FormatName(format));
}

void AdSimOverlay::ShowFullScreen(engine::Node& canvas, AdSimFormat format, std::function<void()> onClose) {
    // Removes an ad that is still up; otherwise its node would stay on the canvas with no
    // reference left to destroy it by.
    HideFullScreen();
    engine::Node& root = canvas.CreateChild(kFullScreenNode);
    Stretch(root);
    // The backdrop takes every tap: nothing under a full-screen ad can be played. Opaque, as a
    // phone's ad is, and so cheap to draw on the software renderer.
    auto* backdrop = root.AddComponent<engine::Image>();
    backdrop->solidColor = true;
    backdrop->SetColor({13 / 255.f, 13 / 255.f, 20 / 255.f, 1});

    engine::Node& creative = root.CreateChild("Creative");
    Stretch(creative);
    // On stretched anchors a negative delta shrinks the rect: in a 1080 by 1920 parent the
    // creative gets 1000 by 1600, leaving 40 at each side and 160 above and below.
    creative.SetSizeDelta({-80, -320});
    auto* picture = creative.AddComponent<engine::Image>(kAtlas, CreativeSprite(format));
    picture->preserveAspect = true;
    // Taps on the picture go through to the backdrop, which takes them.
    picture->SetRaycastTarget(false);

    engine::Node& top = root.CreateChild("Countdown");
    Pin(top, {0, 1}, {24, -24}, {420, 72});
    countdown_ = Label(top, "Text", "", 34)->Weak<engine::Text>();
    countdown_.Get()->alignment = engine::TextAnchor::MiddleLeft;

    engine::Node& close = root.CreateChild("BtnClose");
    Pin(close, {1, 1}, {-24, -24}, {88, 88});
    close.AddComponent<engine::Image>(kAtlas, "adsim_close");
    auto* button = close.AddComponent<engine::Button>();
    // Closing is left to the caller: the button only calls onClose, and the ad stays up until
    // HideFullScreen or the next ShowFullScreen. An empty function is skipped, since calling one
    // would throw.
    button->onClick.AddListener([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    // Stays hidden until UpdateFullScreen is told that closing is offered.
    close.SetActive(false);

    fullScreen_ = root.Weak();
    close_ = close.Weak();
    // Puts the ad above the canvas's present children, banners included.
    root.SetAsLastSibling();
}

void AdSimOverlay::UpdateFullScreen(double secondsLeft, bool closeOffered, bool rewarded, bool rewardEarned) {
    if (engine::Text* text = countdown_.Get()) {
        // Rounds up, so 2.1 shows 3 and 0.2 still shows 1; the closing line appears only once no
        // time is left. Negative time counts as zero.
        const int left = int(std::ceil(std::max(0.0, secondsLeft)));
        std::string line;
        // A rewarded ad that ran out without earning its reward reads "Ad finished", like a plain
        // one.
        if (left > 0)
            line = rewarded ? "Reward in " + std::to_string(left) + " s"
                            : "Ad ends in " + std::to_string(left) + " s";
        else
            line = rewarded && rewardEarned ? "Reward earned" : "Ad finished";
        text->SetText(std::move(line));
    }
    // Switches the node only on a change, so repeated updates with the same state leave it alone.
    if (engine::Node* close = close_.Get())
        if (close->activeSelf() != closeOffered) close->SetActive(closeOffered);
}

void AdSimOverlay::HideFullScreen() {
    if (engine::Node* root = fullScreen_.Get()) root->Destroy();
    // Cleared at once, so a later UpdateFullScreen or closeButton finds nothing, whenever the node
    // itself goes away.
    fullScreen_ = {};
    countdown_ = {};
    close_ = {};
}

// Gives the button only while it is really on show: null before closing is offered, under a hidden
// parent and with no ad up.
engine::Button* AdSimOverlay::closeButton() const {
    engine::Node* close = close_.Get();
    return close && close->activeInHierarchy() ? close->GetComponent<engine::Button>() : nullptr;
}

void AdSimOverlay::SetBanner(engine::Node& canvas, const std::string& key, BannerPlacement placement, float x,
                             float y, float width, bool visible) {
    // A new key gets an empty entry here, and a banner whose node was destroyed also yields null,
    // so both are built below.
    engine::Node* node = banners_[key].Get();
    if (!node) {
        // An adaptive banner spans the screen: the creative keeps its shape on a strip of its colour.
        node = &canvas.CreateChild("AdSimBanner");
        auto* strip = node->AddComponent<engine::Image>();
        strip->solidColor = true;
        strip->SetColor({0x1A / 255.f, 0x23 / 255.f, 0x7E / 255.f, 1});
        engine::Node& creative = node->CreateChild("Creative");
        Stretch(creative);
        auto* picture = creative.AddComponent<engine::Image>(kAtlas, "adsim_banner");
        picture->preserveAspect = true;
        banners_[key] = node->Weak();
    }
    // Runs on every call, so an existing banner can move or change width without being rebuilt.
    // Only Custom uses x and y.
    switch (placement) {
        case BannerPlacement::Top:
            Pin(*node, {0.5f, 1}, {0, 0}, {width, kBannerHeight});
            break;
        case BannerPlacement::Bottom:
            Pin(*node, {0.5f, 0}, {0, 0}, {width, kBannerHeight});
            break;
        case BannerPlacement::Custom:
            // y is measured down from the top while the canvas's y axis points up: x 10 and y 50
            // become the offset (10, -50) from the top left corner.
            Pin(*node, {0, 1}, {x, -y}, {width, kBannerHeight});
            break;
    }
    if (node->activeSelf() != visible) node->SetActive(visible);
}

void AdSimOverlay::RemoveBanner(const std::string& key) {
    // Uses find, not the index operator, so an unknown key does not leave an empty entry behind.
    const auto it = banners_.find(key);
    if (it == banners_.end()) return;
    if (engine::Node* node = it->second.Get()) node->Destroy();
    banners_.erase(it);
}

}  // namespace pz::sim
