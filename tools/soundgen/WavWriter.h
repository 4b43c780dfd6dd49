#pragma once
// 16-bit PCM mono WAV files.

#include "Clip.h"

#include <string>

namespace soundgen {

class WavWriter {
  public:
    static bool Write(const Clip& clip, const std::string& path);
};

}  // namespace soundgen
