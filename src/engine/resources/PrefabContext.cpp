/*
 * Resolves node paths against the root of one template and puts that template's name before each
 * warning.
 */
#include "engine/resources/PrefabContext.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

Node* PrefabContext::FindNode(std::string_view path) const {
    if (path.empty() || path == ".") return &root_;
    return root_.Find(path);
}

void PrefabContext::Warn(std::string_view text) const {
    Log::Warning(source_ + ": " + std::string(text));
}

}  // namespace engine
