/*
 * Turns a Settings record, given in code or read from JSON, into one tween on the component's own
 * node. Start and the play calls go through EnsureTween, which hands back the live tween or has
 * MakeTween build one with the DO* function for the type, then applies ease, delay and loops.
 * Those functions also register the tween with the app's TweenManager, which advances it. Settings
 * are read only when a tween is built, so Configure kills the current one before replacing them.
 */
#include "engine/tween/TweenAnimation.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>
#include <utility>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/anim/JsonFields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// A new Type needs a row here, with the array size raised, and a case in MakeTween; a name without
// a row is refused by SettingsFromJson.
constexpr std::array<std::pair<std::string_view, TweenAnimation::Type>, 9> kTypes{{
    {"Move", TweenAnimation::Type::Move},
    {"LocalMove", TweenAnimation::Type::LocalMove},
    {"AnchorPos", TweenAnimation::Type::AnchorPos},
    {"Scale", TweenAnimation::Type::Scale},
    {"Rotate", TweenAnimation::Type::Rotate},
    {"Fade", TweenAnimation::Type::Fade},
    {"CanvasGroupFade", TweenAnimation::Type::CanvasGroupFade},
    {"Color", TweenAnimation::Type::Color},
    {"Fill", TweenAnimation::Type::Fill},
}};

// A vector tween with the piece's from / relative applied.
template <class V>
TweenPtr Configured(std::shared_ptr<ValueTween<V>> tween, const std::optional<V>& from, bool relative) {
    if (from) tween->SetFrom(*from);
    tween->SetRelative(relative);
    return tween;
}

}  // namespace

void TweenAnimation::Configure(Settings settings) {
    // The old tween was built from the old settings. No new one is made here: it comes from Start,
    // if that has yet to run, or from the next play or restart call.
    DOKill();
    settings_ = std::move(settings);
}

std::optional<TweenAnimation::Settings> TweenAnimation::SettingsFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    Settings s;
    const std::string type = json_fields::String(json, "type", "LocalMove");
    bool known = false;
    for (const auto& [name, t] : kTypes)
        if (name == type) {
            s.type = t;
            known = true;
        }
    if (!known) {
        Log::Warning("TweenAnimation: unknown type " + type);
        return std::nullopt;
    }
    // Picks the output by type and answers whether the key was there and readable. For Rotate,
    // Fade, CanvasGroupFade and Fill a plain number goes to value, so a Fade with "to": 1 sets
    // toValue to 1; the vector types go to ReadVector3 even for a number.
    auto readValue = [&](const char* key, Vector3& vec, float& value, Color& color) {
        auto it = json.find(key);
        if (it == json.end()) return false;
        if (s.type == Type::Color) return json_fields::ReadColor(*it, color);
        if (it->is_number() && s.type != Type::Scale && s.type != Type::Move && s.type != Type::LocalMove &&
            s.type != Type::AnchorPos) {
            value = it->get<float>();
            return true;
        }
        return json_fields::ReadVector3(*it, vec);
    };
    Vector3 fromVec{};
    float fromValue = 0;
    Color fromColor;
    if (json.contains("to") && !readValue("to", s.to, s.toValue, s.toColor))
        Log::Warning("TweenAnimation: a malformed \"to\" was ignored");
    // All three are filled together and MakeTween passes on the one its type uses: a Fade from 0
    // uses fromValue and ignores the zero vector in from. If the read fails they stay empty and
    // the tween starts from the current value.
    if (readValue("from", fromVec, fromValue, fromColor)) {
        s.from = fromVec;
        s.fromValue = fromValue;
        s.fromColor = fromColor;
    }
    s.relative = json_fields::Bool(json, "relative", false);
    s.duration = std::max(0.f, json_fields::Float(json, "duration", s.duration));
    s.delay = std::max(0.f, json_fields::Float(json, "delay", 0));
    if (auto ease = EaseFromName(json_fields::String(json, "ease", "OutQuad")))
        s.ease = *ease;
    else
        Log::Warning("TweenAnimation: unknown ease, OutQuad used");
    s.loops = json_fields::Int(json, "loops", 1);
    s.loopType = json_fields::String(json, "loopType") == "Yoyo" ? LoopType::Yoyo : LoopType::Restart;
    s.autoPlay = json_fields::Bool(json, "autoPlay", true);
    return s;
}

bool TweenAnimation::LoadJson(const nlohmann::json& json) {
    auto settings = SettingsFromJson(json);
    // On refusal the current settings and a tween already playing stay as they were.
    if (!settings) return false;
    Configure(std::move(*settings));
    return true;
}

void TweenAnimation::OnDestroy() {
    DOKill();  // the tween holds this node's components
}

void TweenAnimation::Start() {
    if (settings_.autoPlay && !tween_) EnsureTween();
}

Tween* TweenAnimation::EnsureTween() {
    // A tween killed from elsewhere, say by KillTweens on the node, is still held here but
    // inactive, so a new one replaces it. After a failed MakeTween tween_ is null and the next
    // call tries again.
    if (tween_ && tween_->IsActive()) return tween_.get();
    tween_ = MakeTween();
    if (!tween_) return nullptr;
    // Without auto-kill the finished tween survives, paused at its end, so DOPlayBackwards can run
    // the same one back.
    tween_->SetEase(settings_.ease)
        .SetDelay(settings_.delay)
        .SetLoops(settings_.loops, settings_.loopType)
        .SetAutoKill(false);
    // A new tween is playing from the outset; pausing holds it until the caller, such as
    // DOPlayForward, sets it going.
    if (!settings_.autoPlay) tween_->Pause();
    return tween_.get();
}

TweenPtr TweenAnimation::MakeTween() {
    const Settings& s = settings_;
    Node& n = node();
    const auto& vecFrom = s.from;
    switch (s.type) {
        case Type::Move:
            // These casts are unchecked: the type named must be the one the DO* function passes to
            // MakeValueTween, here Vector3 for DOMove.
            return Configured(std::static_pointer_cast<ValueTween<Vector3>>(DOMove(n, s.to, s.duration)),
                              vecFrom, s.relative);
        case Type::LocalMove:
            return Configured(std::static_pointer_cast<ValueTween<Vector3>>(DOLocalMove(n, s.to, s.duration)),
                              vecFrom, s.relative);
        case Type::Scale:
            return Configured(std::static_pointer_cast<ValueTween<Vector3>>(DOScale(n, s.to, s.duration)),
                              vecFrom, s.relative);
        case Type::AnchorPos: {
            auto t = std::static_pointer_cast<ValueTween<Vector2>>(DOAnchorPos(n, s.to.xy(), s.duration));
            return Configured(t, s.from ? std::optional<Vector2>(s.from->xy()) : std::nullopt, s.relative);
        }
        case Type::Rotate:
            return Configured(
                std::static_pointer_cast<ValueTween<float>>(DOLocalRotate(n, s.toValue, s.duration)),
                s.fromValue, s.relative);
        default:
            break;
    }
    // The types that drive the node itself have returned by now; the rest need a component, and
    // without it they break out to the warning and null.
    auto* graphic = n.GetComponent<Graphic>();
    switch (s.type) {
        case Type::Fade:
            if (graphic)
                return Configured(
                    std::static_pointer_cast<ValueTween<float>>(DOFade(*graphic, s.toValue, s.duration)),
                    s.fromValue, s.relative);
            break;
        case Type::Color:
            if (graphic)
                return Configured(
                    std::static_pointer_cast<ValueTween<Color>>(DOColor(*graphic, s.toColor, s.duration)),
                    s.fromColor, s.relative);
            break;
        case Type::CanvasGroupFade:
            if (auto* group = n.GetComponent<CanvasGroup>())
                return Configured(
                    std::static_pointer_cast<ValueTween<float>>(DOFade(*group, s.toValue, s.duration)),
                    s.fromValue, s.relative);
            break;
        case Type::Fill:
            if (auto* image = n.GetComponent<Image>())
                return Configured(
                    std::static_pointer_cast<ValueTween<float>>(DOFillAmount(*image, s.toValue, s.duration)),
                    s.fromValue, s.relative);
            break;
        default:
            break;
    }
    Log::Warning("TweenAnimation on " + n.name() + ": the node lacks the component its type drives");
    return nullptr;
}

void TweenAnimation::DOPlayForward() {
    if (Tween* t = EnsureTween()) t->PlayForward();
}

void TweenAnimation::DOPlayBackwards() {
    if (Tween* t = EnsureTween()) t->PlayBackwards();
}

void TweenAnimation::DORestart() {
    if (Tween* t = EnsureTween()) t->Restart();
}

void TweenAnimation::DOPause() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::DOKill() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

float TweenAnimation::GetDuration() const {
    // Loops of 0 count as one. With delay 0.5 and duration 2, three loops give 0.5 + 2 * 3 = 6.5,
    // and an endless piece gives 2.5.
    const int loops = settings_.loops < 0 ? 1 : std::max(1, settings_.loops);
    return settings_.delay + settings_.duration * float(loops);
}

}  // namespace engine
