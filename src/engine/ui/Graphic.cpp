/*
 * Passes a graphic's changes on to the app and works out its alpha under canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::SetDirty() {
    if (attached()) app().MarkChanged();
}

void Graphic::SetWordsDirty() {
    if (attached()) app().MarkTextChanged();
}

float Graphic::EffectiveAlpha() const {
    float a = color_.a;
    // The walk includes the graphic's own node: a colour alpha of 0.8 under two groups of 0.5
    // gives 0.2.
    for (const Node* n = &node(); n; n = n->parent())
        for (const auto& c : n->components())  // no list built: this runs for every graphic every frame
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && !c->isDestroying())
                a *= group->alpha;
    return a;
}

}  // namespace engine
