#pragma once
// Sprites a screen is about to show, whose atlas pages the renderer loads ahead of time, one request a
// frame, so the frame that first draws them does not wait for the picture files (an app service:
// app.Service<SpritePreload>()). A hidden dialog built during loading asks for its pictures here.
//
// It can also ask for the stretched pictures of a hidden subtree (its nine-sliced panels): on the
// software renderer each is scaled into the renderer's cache at its on-screen size the first time it
// shows, which for a full-screen panel takes longer than a frame. The renderer builds them ahead, one
// picture on each frame where nothing moves, without drawing anything.

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine/WeakRef.h"

namespace engine {

class Node;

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

    // The sliced pictures of `root` and everything under it, active or not.
    void RequestSliced(WeakRef<Node> root) { slicedRoots_.push_back(std::move(root)); }
    [[nodiscard]] bool hasSliced() const { return !slicedRoots_.empty(); }
    std::optional<WeakRef<Node>> TakeSliced() {
        if (slicedRoots_.empty()) return std::nullopt;
        WeakRef<Node> next = std::move(slicedRoots_.front());
        slicedRoots_.pop_front();
        return next;
    }

  private:
    std::deque<Sprite> pending_;
    std::deque<WeakRef<Node>> slicedRoots_;
};

}  // namespace engine
