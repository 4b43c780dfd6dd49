#pragma once
// MP3 files through LAME (mono, 44.1 kHz, 128 kbit/s).

#include "Clip.h"

#include <string>

namespace soundgen {

class Mp3Writer {
  public:
    static bool Write(const Clip& clip, const std::string& path);
};

}  // namespace soundgen
