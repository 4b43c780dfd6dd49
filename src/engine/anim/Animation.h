#pragma once
// The animation player: holds clips by name and plays one at a time on its node (tracks may address
// descendants by relative path). Events of the playing clip call the handler registered under their
// function name when the play head passes them, the end event included; a clip that does not loop
// stops after its last sample. A clip started during a frame advances from the next frame on.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

class Node;

class Animation : public Component {
  public:
    void AddClip(AnimationClip clip);
    [[nodiscard]] const AnimationClip* GetClip(const std::string& name) const;
    // Starts the clip from its beginning, or keeps it going when it is already playing. False (and a
    // log line) for a clip this player does not have.
    bool Play(const std::string& name);
    // Puts the current clip back to its start and samples it there.
    void Rewind();
    // Stops playing; the nodes keep the pose they have.
    void Stop();
    [[nodiscard]] bool IsPlaying(const std::string& name) const;
    [[nodiscard]] bool isPlaying() const { return current_ != nullptr && playing_; }
    [[nodiscard]] float time() const { return time_; }
    void SetEventHandler(std::string functionName, std::function<void()> handler);

  protected:
    void Update() override;

  private:
    void BindTargets();
    void Sample(float time);
    // Runs the events in (from, to]; answers false when a handler changed what is playing.
    bool FireEvents(float from, float to);

    std::unordered_map<std::string, AnimationClip> clips_;
    std::unordered_map<std::string, std::function<void()>> handlers_;
    const AnimationClip* current_ = nullptr;
    std::vector<WeakRef<Node>> targets_;  // one per track of the current clip
    float time_ = 0;
    float lastEventTime_ = -1;  // before the start, so events at 0 run
    bool playing_ = false;
    std::int64_t startedFrame_ = -1;
    std::uint64_t playId_ = 0;  // changes whenever something else is played or stopped
};

}  // namespace engine
