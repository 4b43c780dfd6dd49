#pragma once
// Builds a dialog from its template, "Prefabs/" + name (the type's own name when empty), placed to
// fill `parent`. A missing template or one without the dialog's component answers none.

#include <string>

#include "engine/Node.h"

namespace screens {

class DialogTemplate {
  public:
    // The template's root under `parent`, at local position zero, scale one and size delta zero.
    static engine::Node* Instantiate(engine::Node& parent, const std::string& name);

    template <class T>
    static T* Create(engine::Node& parent, const std::string& name, const std::string& typeName) {
        engine::Node* root = Instantiate(parent, name.empty() ? typeName : name);
        if (!root) return nullptr;
        if (T* dialog = root->GetComponent<T>()) return dialog;
        Missing(*root, typeName);
        return nullptr;
    }

  private:
    static void Missing(engine::Node& root, const std::string& typeName);
};

}  // namespace screens
