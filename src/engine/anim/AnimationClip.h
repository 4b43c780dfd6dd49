#pragma once
// A keyframed clip for the animation player: tracks of one property each (a node's local position
// x/y, scale x/y, rotation, or a graphic's alpha), linearly interpolated between keys, on the player's
// node or a descendant named by a relative path ("Inner/Face"), plus events that call a function by
// name when the play head passes them (the card's flip ends with "OnFlipStop").
//
//   AnimationClip clip("AM_Card_Show", 0.3f);
//   clip.AddKey("", AnimationClip::Property::ScaleX, 0, 1).AddKey("", Property::ScaleX, 0.15f, 0)
//       .AddKey("", Property::ScaleX, 0.3f, 1).AddEvent(0.3f, "OnFlipStop");

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip {
  public:
    enum class Property { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha };
    struct Key {
        float time = 0;
        float value = 0;
    };
    struct Track {
        std::string path;  // relative to the player's node; empty: that node
        Property property = Property::PositionX;
        std::vector<Key> keys;  // by time
        [[nodiscard]] float Sample(float time) const;
    };
    struct Event {
        float time = 0;
        std::string functionName;
    };

    AnimationClip() = default;
    // A length of 0 is taken from the last key or event.
    explicit AnimationClip(std::string name, float length = 0, bool loop = false);

    AnimationClip& AddKey(std::string_view path, Property property, float time, float value);
    AnimationClip& AddEvent(float time, std::string functionName);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] float length() const;
    [[nodiscard]] bool loop() const { return loop_; }
    [[nodiscard]] const std::vector<Track>& tracks() const { return tracks_; }
    [[nodiscard]] const std::vector<Event>& events() const { return events_; }  // by time

    // {"name", "length", "loop", "tracks": [{"path", "property": "scaleX", "keys": [[t, v], ...]}],
    //  "events": [{"time", "function"}]}. Unknown properties and malformed entries are skipped with a
    // log line; a document without a name answers nothing.
    static std::optional<AnimationClip> FromJson(const nlohmann::json& json);
    static std::optional<Property> PropertyFromName(std::string_view name);

  private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace engine
