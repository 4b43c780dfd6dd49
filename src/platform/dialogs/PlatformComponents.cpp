/*
 * Ties template names to code that adds the matching component to a node. Nothing is loaded here;
 * Register only hands PrefabLoader the factories.
 */
#include "platform/dialogs/PlatformComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/resources/PrefabLoader.h"
#include "platform/dialogs/PzAgeGate.h"
#include "platform/dialogs/PzAgeGateBackground.h"
#include "platform/dialogs/UIGDPRConfirmDialog.h"

namespace pz {
namespace {

using json = nlohmann::json;
using engine::AnimationClip;
using engine::Node;

// A short side-to-side shake that ends where it started: "no" without words.
AnimationClip ShakeClip() {
    AnimationClip clip("Shake", 0.4f);
    // Pairs of seconds and x offset. The swings shrink from 24 to 10, and the last key sits at the
    // clip's full 0.4 length with offset 0, so no displacement remains.
    const float keys[][2] = {{0, 0}, {0.05f, -24}, {0.15f, 24}, {0.25f, -16}, {0.33f, 10}, {0.4f, 0}};
    for (const auto& [time, x] : keys) clip.AddKey("", AnimationClip::Property::PositionX, time, x);
    return clip;
}

}  // namespace

void PlatformComponents::Register() {
    using engine::PrefabLoader;
    PrefabLoader::Register("UIGDPRConfirmDialog",
                           [](Node& n, const json&) { n.AddComponent<UIGDPRConfirmDialog>(); });
    PrefabLoader::Register("PzAgeGate", [](Node& n, const json&) { n.AddComponent<PzAgeGate>(); });
    PrefabLoader::Register("PzAgeGateBackground",
                           [](Node& n, const json&) { n.AddComponent<PzAgeGateBackground>(); });
    PrefabLoader::Register("ShakeAnimation", [](Node& n, const json&) {
        // Each node gets a freshly built clip. Its name "Shake" is the one PzAgeGate::OnConfirm
        // plays.
        n.AddComponent<engine::Animation>()->AddClip(ShakeClip());
    });
}

}  // namespace pz
