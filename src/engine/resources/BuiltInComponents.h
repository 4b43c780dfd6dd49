#pragma once
// The engine's own component types for templates: graphics, canvases, widgets and layout groups.

#include <functional>
#include <string>

#include "engine/resources/PrefabLoader.h"

namespace engine {

class BuiltInComponents {
  public:
    using Sink = std::function<void(std::string, PrefabLoader::Factory)>;
    static void RegisterInto(const Sink& add);
};

}  // namespace engine
