#pragma once
// The tween makers. Each answers a tween that is already playing; it starts counting in the next
// frame's tween update. Tweens of a component are aimed at the component and its node, and die
// silently with either.
//
//   card.node().DOLocalMove... -> DOLocalMove(node, {0, -46, 1}, 0.3f)->SetEase(Ease::OutCubic)
//       .OnComplete([this] { state = State::Idle; });

#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class App;
class Node;
class Component;
class Graphic;
class Image;
class CanvasGroup;

TweenPtr DOLocalMove(Node& node, Vector3 to, float duration);
TweenPtr DOMove(Node& node, Vector3 worldTo, float duration);
TweenPtr DOLocalMoveX(Node& node, float to, float duration);
TweenPtr DOLocalMoveY(Node& node, float to, float duration);
TweenPtr DOAnchorPos(Node& node, Vector2 to, float duration);
TweenPtr DOScale(Node& node, Vector3 to, float duration);
TweenPtr DOScale(Node& node, float uniform, float duration);
TweenPtr DOLocalRotate(Node& node, float degrees, float duration);
TweenPtr DOSizeDelta(Node& node, Vector2 to, float duration);
TweenPtr DOColor(Graphic& graphic, Color to, float duration);
TweenPtr DOFade(Graphic& graphic, float alpha, float duration);
TweenPtr DOFade(CanvasGroup& group, float alpha, float duration);
TweenPtr DOFillAmount(Image& image, float to, float duration);
// A value with no target, driven through `setter` (the app of this thread runs it).
TweenPtr DOValue(float from, float to, float duration, std::function<void(float)> setter);
// Scale kicked by `punch` and springing back to where it was, `vibrato` swings a second.
TweenPtr DOPunchScale(Node& node, Vector3 punch, float duration, int vibrato = 10);
// Local position shaken by up to `strength` and back, `vibrato` shakes a second (the app's random).
TweenPtr DOShakePosition(Node& node, float duration, float strength = 10, int vibrato = 10);
// An empty sequence of the app of this thread, already playing.
SequencePtr NewSequence();
SequencePtr NewSequence(App& app);

int KillTweens(Node& target, bool complete = false);
int KillTweens(Component& target, bool complete = false);

// Builds a value tween aimed at `target` (and `component`, when given) and hands it to the manager.
template <class V>
std::shared_ptr<ValueTween<V>> MakeValueTween(App& app, Node* target, Component* component,
                                              typename ValueTween<V>::Getter getter,
                                              typename ValueTween<V>::Setter setter, V to, float duration);

}  // namespace engine
