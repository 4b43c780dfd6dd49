#pragma once
// Weak references to a dialog's widgets, empty when the template lacks the widget, and the small
// operations on them that every screen uses.

#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "engine/ui/Text.h"

namespace screens {

template <class T>
engine::WeakRef<T> WeakOf(T* component) {
    return component ? component->template Weak<T>() : engine::WeakRef<T>{};
}

inline engine::WeakRef<engine::Node> WeakOf(engine::Node* node) {
    return node ? node->Weak() : engine::WeakRef<engine::Node>{};
}

// Each does nothing when the widget is missing.
inline void SetActive(const engine::WeakRef<engine::Node>& node, bool active) {
    if (engine::Node* n = node.Get()) n->SetActive(active);
}

inline void SetText(const engine::WeakRef<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace screens
