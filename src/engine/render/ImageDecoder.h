#pragma once
// Pictures that come from outside the game (downloads, the download cache): the type and size their
// header declares are checked before anything is decoded, so a small file that claims 20,000 x 20,000
// pixels never costs a gigabyte. Safe to call from worker threads once InitOnce has run.

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::shared_ptr<SDL_Surface>;

class ImageDecoder {
  public:
    enum class Type { Png, Jpeg };
    struct Info {
        Type type;
        int width = 0;
        int height = 0;
    };

    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    // The image loaders' global set-up, which is not thread-safe: once, on the main thread.
    static void InitOnce();

    // The declared type and size, or none with the reason (not PNG or JPEG, cut short, too large).
    [[nodiscard]] static std::optional<Info> Inspect(std::string_view bytes, std::string& why);
    // The decoded picture, or null with the reason; the header is inspected first.
    [[nodiscard]] static SurfacePtr Decode(std::string_view bytes, std::string& why);
    // The same for a file of at most kMaxBytes.
    [[nodiscard]] static SurfacePtr DecodeFile(const std::filesystem::path& file, std::string& why);
};

}  // namespace engine
