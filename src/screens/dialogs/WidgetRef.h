#pragma once
// Weak references to a dialog's widgets, empty when the template lacks the widget.

#include "engine/Node.h"
#include "engine/WeakRef.h"

namespace screens {

template <class T>
engine::WeakRef<T> WeakOf(T* component) {
    return component ? component->template Weak<T>() : engine::WeakRef<T>{};
}

inline engine::WeakRef<engine::Node> WeakOf(engine::Node* node) {
    return node ? node->Weak() : engine::WeakRef<engine::Node>{};
}

}  // namespace screens
