#pragma once
// Sprites a screen is about to show, whose atlas pages the renderer loads ahead of time, one request a
// frame, so the frame that first draws them does not wait for the picture files (an app service:
// app.Service<SpritePreload>()). A hidden dialog built during loading asks for its pictures here.

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class SpritePreload {
  public:
    struct Sprite {
        std::string atlas;
        std::string name;
    };

    void Request(std::string atlas, std::string name) {
        pending_.push_back({std::move(atlas), std::move(name)});
    }
    // The oldest request not yet taken.
    std::optional<Sprite> Take() {
        if (pending_.empty()) return std::nullopt;
        Sprite next = std::move(pending_.front());
        pending_.pop_front();
        return next;
    }
    [[nodiscard]] bool empty() const { return pending_.empty(); }

  private:
    std::deque<Sprite> pending_;
};

}  // namespace engine
