#pragma once
// Shows a cached promotion picture on an image: decoded off the main thread, then set; the image stays
// hidden until the picture is there. A cached file that will not decode any more is dropped from the
// cache, so the next run downloads it again.

#include <string>

#include "engine/WeakRef.h"

namespace engine {
class Image;
}

namespace pz {

class SelfAdPicture {
  public:
    // Loads `path` under the sprite name `sprite` and puts it on `image` when it has loaded.
    static void Load(const engine::WeakRef<engine::Image>& image, const std::string& sprite,
                     const std::string& path);
    // Lets go of the picture (a view that closed).
    static void Release(const std::string& sprite);
};

}  // namespace pz
