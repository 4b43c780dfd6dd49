#pragma once
// The app's sound-effect seam: the game asks for a clip by name; whatever player is attached
// (the sound manager) plays it. Nothing attached: silent.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class SoundBus {
  public:
    using Player = std::function<void(const std::string&)>;

    void SetPlayer(Player player) { player_ = std::move(player); }
    void Play(const std::string& clipName) const {
        if (player_) player_(clipName);
    }

  private:
    Player player_;
};

}  // namespace engine
