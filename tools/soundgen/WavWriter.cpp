/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The sizes in the header are computed from the sample count before any sample is
 * added.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {
namespace {

// Emits the lowest byte first, as WAV requires: 44100 in 4 bytes becomes 44 AC 00 00 hex.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WavWriter::Write(const Clip& clip, const std::string& path) {
    const auto& s = clip.Samples();
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);               // fmt chunk size
    Put(out, 1, 2);                // PCM
    Put(out, 1, 2);                // mono
    Put(out, Clip::kRate, 4);      // sample rate
    Put(out, Clip::kRate * 2, 4);  // byte rate
    Put(out, 2, 2);                // block align
    Put(out, 16, 2);               // bits per sample
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float v : s) {
        // Clamping first keeps overshoots from wrapping around to the opposite sign.
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        Put(out, static_cast<std::uint16_t>(q), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace soundgen
