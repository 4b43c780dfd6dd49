/*
 * Encodes a clip to MP3 in memory and writes the file only once encoding has succeeded. Float
 * samples become 16-bit PCM, LAME fills one buffer in two calls, and the bytes go out in a single
 * write.
 */
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace soundgen {
namespace {

// Lets unique_ptr release the encoder on every return path.
struct LameCloser {
    void operator()(lame_global_flags* l) const { lame_close(l); }
};

}  // namespace

bool Mp3Writer::Write(const Clip& clip, const std::string& path) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) return false;
    lame_set_in_samplerate(lame.get(), Clip::kRate);
    lame_set_out_samplerate(lame.get(), Clip::kRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 2);
    // Applies the settings above, so it must follow them and precede encoding.
    if (lame_init_params(lame.get()) < 0) return false;

    std::vector<short> pcm;
    pcm.reserve(clip.Samples().size());
    for (float v : clip.Samples())
        pcm.push_back(static_cast<short>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)));
    // Worst case from the LAME docs: 1.25 * samples + 7200 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
    const int n = lame_encode_buffer(lame.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()),
                                     mp3.data(), static_cast<int>(mp3.size()));
    if (n < 0) return false;
    // LAME holds back samples between calls; flushing appends the remaining frames after the first
    // n bytes, without which the sound's end would be lost.
    const int tail = lame_encode_flush(lame.get(), mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (tail < 0) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(mp3.data()), n + tail);
    return static_cast<bool>(file);
}

}  // namespace soundgen
