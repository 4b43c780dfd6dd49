/*
 * Instantiates a prefab under a parent and resets its placement. Create in the header builds on
 * this and calls Missing when the wanted component is absent.
 */
#include "screens/dialogs/DialogTemplate.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/PrefabLoader.h"

namespace screens {

engine::Node* DialogTemplate::Instantiate(engine::Node& parent, const std::string& name) {
    engine::Node* root = parent.app().Service<engine::PrefabLoader>().Instantiate("Prefabs/" + name, &parent);
    if (!root) return nullptr;
    root->SetLocalPosition({0, 0, 0});
    root->SetLocalScale({1, 1, 1});
    root->SetSizeDelta({0, 0});
    return root;
}

void DialogTemplate::Missing(engine::Node& root, const std::string& typeName) {
    engine::Log::Error("template " + root.name() + " has no " + typeName + " component");
    // The root already hangs under its parent, so it is destroyed rather than left behind.
    root.Destroy();
}

}  // namespace screens
