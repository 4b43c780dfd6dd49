/*
 * Builds clips, from code or from JSON, and works out a track's value at a given time. Both ways
 * go through AddKey and AddEvent, which clamp negative times to 0 and insert in time order.
 * Track::Sample and length() rely on that order: the first searches the keys by halves, the second
 * reads only the last key of each track and the last event.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Log.h"
#include "engine/anim/JsonFields.h"

namespace engine {

float AnimationClip::Track::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time strictly between the first and last key, so next is neither
    // begin nor end. With keys (0, 1) and (0.2, 0), time 0.05 gives 1 + (0 - 1) * 0.05 / 0.2 =
    // 0.75.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

// A negative length becomes 0, which length() takes as a request to derive it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(0.f, length)), loop_(loop) {}

// One track exists per path and property, so repeated calls extend it, in whatever order the times
// come.
AnimationClip& AnimationClip::AddKey(std::string_view path, Property property, float time, float value) {
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const Track& t) { return t.path == path && t.property == property; });
    if (track == tracks_.end()) {
        tracks_.push_back({std::string(path), property, {}});
        // push_back may move the vector's storage, so the iterator is taken again.
        track = tracks_.end() - 1;
    }
    const Key key{std::max(0.f, time), value};
    // A key with an equal time goes after those already there. Between the first and last times
    // this makes a step: with values 5 and then 9 at time 1, the track approaches 5 and is 9 from
    // time 1 on.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    track->keys.insert(at, key);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    const Event event{std::max(0.f, time), std::move(functionName)};
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const Event& e) { return t < e.time; });
    events_.insert(at, event);
    return *this;
}

// Worked out on each call, so keys and events added later count: with no length set, a last key at
// 0.3 and an event at 0.5 give 0.5.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float last = 0;
    for (const auto& track : tracks_)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    if (!events_.empty()) last = std::max(last, events_.back().time);
    return last;
}

std::optional<AnimationClip::Property> AnimationClip::PropertyFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Property>, 6> kNames{{
        {"positionX", Property::PositionX},
        {"positionY", Property::PositionY},
        {"scaleX", Property::ScaleX},
        {"scaleY", Property::ScaleY},
        {"rotation", Property::Rotation},
        {"alpha", Property::Alpha},
    }};
    for (const auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

namespace {

// Takes [time, value] or an object with both names. In the object form a field that is not a
// number reads as 0.
bool ReadKey(const nlohmann::json& k, AnimationClip::Key& key) {
    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
        key = {k[0].get<float>(), k[1].get<float>()};
        return true;
    }
    if (k.is_object() && k.contains("time") && k.contains("value")) {
        key = {json_fields::Float(k, "time", 0), json_fields::Float(k, "value", 0)};
        return true;
    }
    return false;
}

// The track comes into being with its first good key, so an entry without one adds nothing, and
// two entries for the same path and property merge.
void ReadTrack(const nlohmann::json& t, AnimationClip& clip) {
    const auto property = AnimationClip::PropertyFromName(json_fields::String(t, "property"));
    auto keys = t.find("keys");
    if (!property || keys == t.end() || !keys->is_array()) {
        Log::Warning("AnimationClip " + clip.name() +
                     ": a track without a known property or keys was skipped");
        return;
    }
    const std::string path = json_fields::String(t, "path");
    for (const auto& k : *keys) {
        AnimationClip::Key key;
        if (ReadKey(k, key))
            clip.AddKey(path, *property, key.time, key.value);
        else
            Log::Warning("AnimationClip " + clip.name() + ": a malformed key was skipped");
    }
}

}  // namespace

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    std::string name = json_fields::String(json, "name");
    if (name.empty()) {
        Log::Warning("AnimationClip: a clip without a name was ignored");
        return std::nullopt;
    }
    AnimationClip clip(std::move(name), json_fields::Float(json, "length", 0),
                       json_fields::Bool(json, "loop", false));
    if (auto tracks = json.find("tracks"); tracks != json.end() && tracks->is_array())
        for (const auto& t : *tracks)
            if (t.is_object()) ReadTrack(t, clip);
    if (auto events = json.find("events"); events != json.end() && events->is_array())
        for (const auto& e : *events) {
            const std::string function = e.is_object() ? json_fields::String(e, "function") : std::string();
            if (function.empty()) continue;
            clip.AddEvent(json_fields::Float(e, "time", 0), function);
        }
    return clip;
}

}  // namespace engine
