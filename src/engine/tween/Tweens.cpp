/*
 * Builds the tweens the app uses. Most DO* functions wrap one property of a node or component in a
 * getter and a setter and hand them to MakeValueTween, which sets the target and registers the
 * tween with the app's TweenManager. The getter supplies the start value when the tween starts,
 * after its delay, and the setter applies each value. Punch and shake use the same path but drive
 * a progress from 0 to 1 and work out the offset in the setter. Sequences are registered the same
 * way.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

template <class V>
std::shared_ptr<ValueTween<V>> MakeValueTween(App& app, Node* target, Component* component,
                                              typename ValueTween<V>::Getter getter,
                                              typename ValueTween<V>::Setter setter, V to, float duration) {
    auto tween = std::make_shared<ValueTween<V>>(std::move(getter), std::move(setter), to, duration);
    // The component wins when both are given, because SetTarget on a component covers its node as
    // well.
    if (component)
        tween->SetTarget(*component);
    else if (target)
        tween->SetTarget(*target);
    TweenManager::For(app).Add(tween);
    return tween;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a further value type needs its own line.
template std::shared_ptr<ValueTween<float>> MakeValueTween<float>(App&, Node*, Component*,
                                                                  ValueTween<float>::Getter,
                                                                  ValueTween<float>::Setter, float, float);
template std::shared_ptr<ValueTween<Vector2>> MakeValueTween<Vector2>(App&, Node*, Component*,
                                                                      ValueTween<Vector2>::Getter,
                                                                      ValueTween<Vector2>::Setter, Vector2,
                                                                      float);
template std::shared_ptr<ValueTween<Vector3>> MakeValueTween<Vector3>(App&, Node*, Component*,
                                                                      ValueTween<Vector3>::Getter,
                                                                      ValueTween<Vector3>::Setter, Vector3,
                                                                      float);
template std::shared_ptr<ValueTween<Color>> MakeValueTween<Color>(App&, Node*, Component*,
                                                                  ValueTween<Color>::Getter,
                                                                  ValueTween<Color>::Setter, Color, float);

// The setters below hold raw pointers: a tween never renders once its target is gone.

TweenPtr DOLocalMove(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return MakeValueTween<Vector3>(
        node.app(), n, nullptr, [n] { return n->localPosition(); },
        [n](const Vector3& v) { n->SetLocalPosition(v); }, to, duration);
}

TweenPtr DOMove(Node& node, Vector3 worldTo, float duration) {
    Node* n = &node;
    return MakeValueTween<Vector3>(
        node.app(), n, nullptr, [n] { return n->position(); }, [n](const Vector3& v) { n->SetPosition(v); },
        worldTo, duration);
}

TweenPtr DOLocalMoveX(Node& node, float to, float duration) {
    Node* n = &node;
    return MakeValueTween<float>(
        node.app(), n, nullptr, [n] { return n->localPosition().x; },
        [n](const float& x) {
            // The whole position is read anew at each step and only x replaced, so a DOLocalMoveY
            // on the same node can run at the same time without either undoing the other.
            Vector3 p = n->localPosition();
            p.x = x;
            n->SetLocalPosition(p);
        },
        to, duration);
}

TweenPtr DOLocalMoveY(Node& node, float to, float duration) {
    Node* n = &node;
    return MakeValueTween<float>(
        node.app(), n, nullptr, [n] { return n->localPosition().y; },
        [n](const float& y) {
            Vector3 p = n->localPosition();
            p.y = y;
            n->SetLocalPosition(p);
        },
        to, duration);
}

TweenPtr DOAnchorPos(Node& node, Vector2 to, float duration) {
    Node* n = &node;
    return MakeValueTween<Vector2>(
        node.app(), n, nullptr, [n] { return n->anchoredPosition(); },
        [n](const Vector2& v) { n->SetAnchoredPosition(v); }, to, duration);
}

TweenPtr DOScale(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return MakeValueTween<Vector3>(
        node.app(), n, nullptr, [n] { return n->localScale(); },
        [n](const Vector3& v) { n->SetLocalScale(v); }, to, duration);
}

TweenPtr DOScale(Node& node, float uniform, float duration) {
    return DOScale(node, Vector3{uniform, uniform, uniform}, duration);
}

TweenPtr DOLocalRotate(Node& node, float degrees, float duration) {
    Node* n = &node;
    // The angle is driven as a plain float; nothing here picks the shorter way round.
    return MakeValueTween<float>(
        node.app(), n, nullptr, [n] { return n->localRotation(); },
        [n](const float& d) { n->SetLocalRotation(d); }, degrees, duration);
}

TweenPtr DOSizeDelta(Node& node, Vector2 to, float duration) {
    Node* n = &node;
    return MakeValueTween<Vector2>(
        node.app(), n, nullptr, [n] { return n->sizeDelta(); }, [n](const Vector2& v) { n->SetSizeDelta(v); },
        to, duration);
}

TweenPtr DOColor(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    // Passing the component ties the tween to the graphic, not just its node: if the graphic is
    // destroyed while the node lives on, the tween ends before g can dangle.
    return MakeValueTween<Color>(
        graphic.app(), &graphic.node(), g, [g] { return g->color(); },
        [g](const Color& c) { g->SetColor(c); }, to, duration);
}

TweenPtr DOFade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return MakeValueTween<float>(
        graphic.app(), &graphic.node(), g, [g] { return g->alpha(); },
        [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

TweenPtr DOFade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    // Alpha is a plain field here, so no setter reports the change; TweenManager::Update marks the
    // app changed instead.
    return MakeValueTween<float>(
        group.app(), &group.node(), g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha,
        duration);
}

TweenPtr DOFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return MakeValueTween<float>(
        image.app(), &image.node(), i, [i] { return i->GetFillAmount(); },
        [i](const float& v) { i->SetFillAmount(v); }, to, duration);
}

TweenPtr DOValue(float from, float to, float duration, std::function<void(float)> setter) {
    App* app = App::Current();
    // There is no getter, so SetFrom must supply the start. There is no target either: KillTweens
    // cannot find this tween and no object's end stops it, so whoever passes a setter that
    // captures objects must keep the returned tween and kill it in time.
    auto tween = std::make_shared<ValueTween<float>>(
        nullptr,
        [setter = std::move(setter)](const float& v) {
            if (setter) setter(v);
        },
        to, duration);
    tween->SetFrom(from);
    if (app)
        TweenManager::For(*app).Add(tween);
    else
        Log::Error("DOValue: no app is running; the tween is not updated");
    return tween;
}

TweenPtr DOPunchScale(Node& node, Vector3 punch, float duration, int vibrato) {
    struct State {
        Vector3 base;
    };
    // Shared by both lambdas: the getter stores the scale found when the tween starts, and the
    // setter offsets from it. Returning 0 makes the driven float run from 0 to 1.
    auto state = std::make_shared<State>();
    Node* n = &node;
    const float swings = float(std::max(1, vibrato)) * duration;
    auto tween = MakeValueTween<float>(
        node.app(), n, nullptr,
        [n, state] {
            state->base = n->localScale();
            return 0.f;
        },
        [n, state, punch, swings](const float& t) {
            // Vibrato is swings per second, so swings is the number of full sine waves over the
            // whole tween. With vibrato 2 and duration 1, t = 0.125 gives sin(pi / 2) * 0.875, or
            // 0.875 of the punch. The factor 1 - t shrinks the swings and is 0 at the end, which
            // restores the base scale even when swings is not whole.
            const float wave = std::sin(t * swings * 2 * std::numbers::pi_v<float>) * (1 - t);
            n->SetLocalScale(state->base + punch * wave);
        },
        1.f, duration);
    // The setter needs t to be plain time; the default OutQuad would crowd the swings towards the
    // start.
    tween->SetEase(Ease::Linear);
    return tween;
}

TweenPtr DOShakePosition(Node& node, float duration, float strength, int vibrato) {
    struct State {
        Vector3 base;
        std::vector<Vector2> offsets;  // one per shake, drawn at creation so a seed replays it
    };
    auto state = std::make_shared<State>();
    // Rounded up, so vibrato 10 over 0.25 seconds gives 3 shakes. The outer max keeps at least one
    // for a zero duration, which the count - 1 in the setter relies on.
    const int shakes = std::max(1, int(std::ceil(float(std::max(1, vibrato)) * duration)));
    auto& random = node.app().random();
    for (int i = 0; i < shakes; ++i) {
        const float angle = random.Range(0.f, 2 * std::numbers::pi_v<float>);
        state->offsets.push_back({std::cos(angle), std::sin(angle)});
    }
    Node* n = &node;
    auto tween = MakeValueTween<float>(
        node.app(), n, nullptr,
        [n, state] {
            state->base = n->localPosition();
            return 0.f;
        },
        [n, state, strength](const float& t) {
            const auto count = state->offsets.size();
            // Each offset holds for an equal share of the time: with 5 of them, t = 0.5 gives 2.5
            // and so index 2. At t = 1 the product is 5, one past the end, and the min brings it
            // back to 4.
            const auto index = std::min(count - 1, std::size_t(t * float(count)));
            // The offsets have length 1, so fade is the distance from the base: strength 8 at t =
            // 0.5 gives 4. At the end it is 0 and the node is back at its base.
            const float fade = t >= 1 ? 0 : strength * (1 - t);
            n->SetLocalPosition(state->base + Vector3(state->offsets[index] * fade));
        },
        1.f, duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

SequencePtr NewSequence(App& app) {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::For(app).Add(sequence);
    return sequence;
}

SequencePtr NewSequence() {
    if (App* app = App::Current()) return NewSequence(*app);
    // The caller still gets a usable object to chain calls on, but no manager advances it.
    Log::Error("NewSequence: no app is running; the sequence is not updated");
    return std::make_shared<Sequence>();
}

int KillTweens(Node& target, bool complete) {
    return TweenManager::For(target.app()).KillTweens(target, complete);
}

int KillTweens(Component& target, bool complete) {
    return TweenManager::For(target.app()).KillTweens(target, complete);
}

}  // namespace engine
