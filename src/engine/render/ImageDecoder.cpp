/*
 * Checks untrusted picture bytes in stages, cheapest first, and only then lets SDL_image decode
 * them. DecodeFile reads under the byte cap and passes on to Decode, which caps the size again for
 * callers with bytes in memory, asks Inspect for the declared type and size, and picks the loader
 * by that type. Inspect tells the formats apart by their leading bytes, not by a file name.
 * Failures return empty with the reason in `why`, which success leaves untouched.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must have made sure that four bytes exist at `at`. The bytes 00 00 02 80 give 640;
// the cast keeps 0x80 from being sign-extended over the higher bits.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::uint16_t BigEndian16(std::string_view bytes, std::size_t at) {
    return std::uint16_t((static_cast<unsigned char>(bytes[at]) << 8) |
                         static_cast<unsigned char>(bytes[at + 1]));
}

bool IsPng(std::string_view bytes) {
    if (bytes.size() < kPngSignature.size()) return false;
    for (std::size_t i = 0; i < kPngSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kPngSignature[i]) return false;
    return true;
}

// The first chunk of a PNG is IHDR: width and height right after its type.
std::optional<ImageDecoder::Info> InspectPng(std::string_view bytes, std::string& why) {
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each, so the type sits
    // at 12), then width at 16 and height at 20.
    if (bytes.size() < 8 + 8 + 8 || bytes.substr(12, 4) != "IHDR") {
        why = "a PNG without its header";
        return std::nullopt;
    }
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    // Capped so that a value above the int range cannot turn negative; 1 << 30 is still far beyond
    // kMaxSide, so Inspect refuses it.
    return ImageDecoder::Info{ImageDecoder::Type::Png, int(std::min<std::uint32_t>(w, 1u << 30)),
                              int(std::min<std::uint32_t>(h, 1u << 30))};
}

// A JPEG's size is in its first start-of-frame marker; the markers before it are skipped by length.
std::optional<ImageDecoder::Info> InspectJpeg(std::string_view bytes, std::string& why) {
    // Starts behind the two bytes FF D8 that open the file.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) break;
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::uint16_t length = BigEndian16(bytes, at + 2);
        // C0 to CF are frame markers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding), which share the range but carry no picture size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Counted from the marker, the length is at 2, the sample precision at 4, the height
            // at 5 and the width at 7, so nine bytes are needed.
            if (at + 9 > bytes.size()) break;
            return ImageDecoder::Info{ImageDecoder::Type::Jpeg, BigEndian16(bytes, at + 7),
                                      BigEndian16(bytes, at + 5)};
        }
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // puts the next marker at 2 + 2 + 16 = 20; less than 2 is malformed.
        if (length < 2) break;
        at += 2 + length;
    }
    why = "a JPEG without a readable frame header";
    return std::nullopt;
}

}  // namespace

void ImageDecoder::InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::optional<ImageDecoder::Info> ImageDecoder::Inspect(std::string_view bytes, std::string& why) {
    std::optional<Info> info;
    if (IsPng(bytes)) {
        info = InspectPng(bytes, why);
    } else if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
               static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        info = InspectJpeg(bytes, why);
    } else {
        why = "not a PNG or JPEG picture";
    }
    if (!info) return std::nullopt;
    if (info->width <= 0 || info->height <= 0 || info->width > kMaxSide || info->height > kMaxSide) {
        why = "a picture of " + std::to_string(info->width) + " x " + std::to_string(info->height) +
              " pixels (at most " + std::to_string(kMaxSide) + " a side)";
        return std::nullopt;
    }
    return info;
}

SurfacePtr ImageDecoder::Decode(std::string_view bytes, std::string& why) {
    if (bytes.size() > kMaxBytes) {
        why = "a picture larger than " + std::to_string(kMaxBytes) + " bytes";
        return nullptr;
    }
    const auto info = Inspect(bytes, why);
    if (!info) return nullptr;
    // The stream reads the caller's bytes in place, so they must stay alive until the loader
    // returns. The size fits an int because of the cap above.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = info->type == Type::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!surface) {
        why = std::string("not decodable: ") + IMG_GetError();
        return nullptr;
    }
    // The limits were checked against the header, so a surface of another size is one they never
    // covered.
    if (surface->w != info->width || surface->h != info->height) {
        SDL_FreeSurface(surface);
        why = "decoded to another size than its header declares";
        return nullptr;
    }
    return SurfacePtr(surface, SurfaceDeleter{});
}

SurfacePtr ImageDecoder::DecodeFile(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot read " + file.string();
        return nullptr;
    }
    std::string bytes;
    char buffer[64 * 1024];
    // The last, partial block makes read fail but still has a gcount above 0, so it is appended
    // before the loop ends.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, std::size_t(in.gcount()));
        // Checked per block, so an oversized file is given up at most one buffer past the cap
        // rather than read whole.
        if (bytes.size() > kMaxBytes) {
            why = "a picture larger than " + std::to_string(kMaxBytes) + " bytes";
            return nullptr;
        }
    }
    return Decode(bytes, why);
}

}  // namespace engine
