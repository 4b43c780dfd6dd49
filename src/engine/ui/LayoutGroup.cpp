/*
 * Runs the pass that the layout groups share. LayoutNow compares the active children and sizes
 * with those it last recorded and, on a difference, fits the node, calls the subclass's Layout and
 * records the outcome.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/Node.h"
#include "engine/ui/ContentSizeFitter.h"

namespace engine {

std::vector<Node*> LayoutGroup::ActiveChildren() const {
    std::vector<Node*> active;
    for (auto& child : node().children())
        if (child->activeSelf() && !child->isDestroying()) active.push_back(child.get());
    return active;
}

std::vector<LayoutGroup::Seen> LayoutGroup::Snapshot() const {
    std::vector<Seen> seen;
    for (Node* child : ActiveChildren()) seen.push_back({child, child->size()});
    return seen;
}

void LayoutGroup::LayoutNow() {
    auto snapshot = Snapshot();
    // The counts are compared before std::equal, which does not check the length of seen_. Padding
    // and alignment are not compared, so changing them needs SetDirty.
    const bool same =
        !dirty_ && node().size() == seenSize_ && snapshot.size() == seen_.size() &&
        std::equal(snapshot.begin(), snapshot.end(), seen_.begin(),
                   [](const Seen& a, const Seen& b) { return a.child == b.child && a.size == b.size; });
    if (same) return;
    // Fitting comes first because Layout aligns the children within the node's size.
    FitContent();
    Layout();
    dirty_ = false;
    // Taken again because the pass itself may resize children; the earlier snapshot could then
    // cause a needless second pass.
    seen_ = Snapshot();
    seenSize_ = node().size();
}

void LayoutGroup::FitContent() {
    auto* fitter = node().GetComponent<ContentSizeFitter>();
    if (!fitter || !fitter->enabled()) return;
    const Vector2 preferred = PreferredSize();
    Vector2 size = node().size();
    if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) size.x = preferred.x;
    if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize) size.y = preferred.y;
    node().SetSize(size);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int index = int(childAlignment);
    // An index of 5 gives 2 * 0.5 = 1 on x and 1 * 0.5 = 0.5 on y.
    return axis == 0 ? float(index % 3) * 0.5f : float(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    const Vector2 size = node().size();
    const float available = axis == 0 ? size.x : size.y;
    const float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    // Negative when the block is too big, so a centred one overhangs both ends.
    const float surplus = available - withPadding;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::PlaceChild(Node& child, Vector2 offset, Vector2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // The offset runs down but anchored y runs up, hence the minus: a 100 by 40 child with a
    // centred pivot at offset (10, 20) lands at (60, -40).
    child.SetAnchoredPosition({offset.x + size.x * pivot.x, -(offset.y + size.y * (1 - pivot.y))});
}

}  // namespace engine
