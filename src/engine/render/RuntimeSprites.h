#pragma once
// Pictures the game gets while it runs (downloaded promotion pictures), drawn by an Image whose atlas
// is kAtlas and whose sprite is the name given here. Files are decoded on a worker (WorkerTasks) and
// handed over on the main thread, so a large picture never costs a frame; the renderer makes the texture
// when the sprite is first drawn. Everything but the workers runs on the main thread.
//
//   sprites.LoadFile("PzAdsWindow", path, [](bool ok, const std::string& why) { ... });
//   image->SetSprite(RuntimeSprites::kAtlas, "PzAdsWindow");

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/ImageDecoder.h"

namespace engine {

class App;

class RuntimeSprites {
  public:
    static constexpr const char* kAtlas = "(runtime)";
    using Done = std::function<void(bool ok, const std::string& why)>;

    struct Entry {
        SurfacePtr surface;
        std::uint64_t version = 0;  // a new picture under the same name gets a new version
    };

    explicit RuntimeSprites(App& app);
    ~RuntimeSprites() { *alive_ = false; }
    RuntimeSprites(const RuntimeSprites&) = delete;
    RuntimeSprites& operator=(const RuntimeSprites&) = delete;

    // Decodes `file` off the main thread and, when that works, sets it under `name`; `done` runs on
    // the main thread in a later frame either way. A later load of the same name wins.
    void LoadFile(const std::string& name, const std::filesystem::path& file, Done done);
    void Set(const std::string& name, SurfacePtr surface);
    void Remove(const std::string& name);
    [[nodiscard]] const Entry* Find(const std::string& name) const;

  private:
    App& app_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::uint64_t> latestLoad_;
    std::uint64_t lastVersion_ = 0;
    // Shared with the decoding tasks, whose results may come back after this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
