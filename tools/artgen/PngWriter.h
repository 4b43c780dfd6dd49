#pragma once
// Writes a cairo image as an 8-bit RGBA PNG. Cairo's own writer always deflates at the default
// level, which made PNG compression most of the generator's run time.

#include "Surface.h"

#include <string>

namespace artgen {

class PngWriter {
  public:
    static bool Write(const Surface& surface, const std::string& path, int compressionLevel = 3);
};

}  // namespace artgen
