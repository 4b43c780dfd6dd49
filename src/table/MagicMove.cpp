/*
 * Flies a wand picture to a target, wiggles it, hides it and then runs the caller's callback.
 * Create prepares a hidden node, from a template or from code, and Awake finds or builds the
 * picture in it. MoveTo needs that picture to be there, and can be called again for later flights.
 */
#include "table/MagicMove.h"

#include <cmath>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace table {

namespace {

constexpr const char* WAND_ATLAS = "UI";
constexpr const char* WAND_SPRITE = "g_magic_wand";
constexpr engine::Vector2 WAND_SIZE{96, 96};

}  // namespace

MagicMove* MagicMove::Create(engine::Node& parent, engine::Vector3 position) {
    // The template when there is one, else the same parts built here.
    engine::Node* node = parent.app().Service<engine::PrefabLoader>().Instantiate(TEMPLATE, &parent);
    if (!node) node = &parent.CreateChild("MagicMove");
    node->SetLocalPosition(position);
    node->SetLocalScale(engine::Vector3::One());
    node->SetActive(false);
    if (auto* existing = node->GetComponent<MagicMove>()) return existing;
    return node->AddComponent<MagicMove>();
}

void MagicMove::Awake() {
    BuildPicture();
}

void MagicMove::BuildPicture() {
    wandRect = &node();
    magicImageRect = node().Find(IMAGE_NODE);
    if (magicImageRect) return;
    magicImageRect = &node().CreateChild(IMAGE_NODE);
    magicImageRect->SetSize(WAND_SIZE);
    magicImageRect->AddComponent<engine::Image>(WAND_ATLAS, WAND_SPRITE);
}

void MagicMove::MoveTo(engine::Vector3 target, std::function<void()> callback) {
    // The engine turns only about z, so the half turn about y is a mirror of the picture.
    const float mirror = target.z == -1 ? -1.f : 1.f;
    engine::Vector3 scale = magicImageRect->localScale();
    // Taking the absolute value first keeps repeated flights right: from -1, a mirrored flight
    // gives -1 again and a plain one gives 1.
    scale.x = std::abs(scale.x) * mirror;
    magicImageRect->SetLocalScale(scale);
    // A finished flight leaves the wand tilted at -25.
    wandRect->SetLocalRotation(0);
    wandRect->SetActive(true);

    if (flight_) flight_->Kill();
    flight_ = engine::NewSequence(app());
    flight_->SetTarget(*this);
    // The steps add up to 0.5 + 0.5 + 0.5 + 0.3 + 0.5 = 2.3 seconds, which FLIGHT_DURATION must
    // match.
    flight_->Append(engine::DOLocalMove(*wandRect, target, MOVE_DURATION))
        .Append(engine::DOLocalRotate(*wandRect, -10, 0.5f))
        .Append(engine::DOLocalRotate(*wandRect, 10, 0.5f))
        .Append(engine::DOLocalRotate(*wandRect, -25, 0.3f))
        .AppendInterval(0.5f)
        .AppendCallback([this, callback = std::move(callback)] {
            // Hidden before the callback, so that a callback starting a new flight does not have
            // its wand switched off.
            Hide();
            if (callback) callback();
        });
}

void MagicMove::Hide() {
    node().SetActive(false);
}

bool MagicMove::IsMirrored() const {
    return magicImageRect && magicImageRect->localScale().x < 0;
}

}  // namespace table
