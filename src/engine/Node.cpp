/*
 * The scene tree's nodes own their children and components, and this code keeps their activity,
 * order, layout and lifetime. A change of activity runs down from the node where it occurred and
 * calls OnEnable or OnDisable on the components affected. Sizes and positions are not cached: each
 * query climbs through the parents and computes them afresh. Destroy only flags and queues a node;
 * the callbacks and the freeing of memory are separate steps.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/App.h"

namespace engine {

Node::Node(App& app, std::string name) : app_(app), name_(std::move(name)), id_(app.NextNodeId()) {}

Node::~Node() {
    *alive_ = false;
    // Children first, then our components: a component may still look at its node while it dies.
    children_.clear();
    // The app was given raw pointers in Attach, so they are withdrawn while the components still
    // exist.
    for (auto& c : components_) app_.Unregister(c.get());
    components_.clear();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Has to be read before the flag changes, as PropagateActivity compares old and new. Under an
    // inactive parent both are false and no component is called.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    MarkChanged();
    PropagateActivity(wasActive);
}

void Node::PropagateActivity(bool wasActive) {
    const bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    if (isActive) app_.ActivityChanged();
    if (isActive)
        NotifyEnable();
    else
        NotifyDisable(true);
}

void Node::NotifyEnable() {
    if (!activeSelf_ || destroying_) return;
    // Indexed loops, because OnEnable may add components or children and so reallocate the
    // vectors. One added on the way has been enabled by Attach already, and enabledCalled_ keeps
    // it from a second call.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabled_ && !c->destroying_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            if (!c->started_) app_.QueueStart(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyEnable();
}

// changedHere is true for the node where the change began. Its own flag may be false by now, so
// the early return must not apply to it; the nodes below are visited with false.
void Node::NotifyDisable(bool changedHere) {
    if (!changedHere && !activeSelf_) return;  // inactive already: nothing below was enabled
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->StopAllRoutines();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDisable(false);
}

// Takes ownership and calls Awake at once, even on an inactive node. OnEnable and the queued start
// then wait until NotifyEnable reaches the component. node_ is set first so that Awake can use its
// node.
void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->node_ = this;
    components_.push_back(std::move(component));
    MarkChanged();
    app_.Register(c);
    c->awake_ = true;
    c->Awake();
    // Tested after Awake, which may have disabled or destroyed the component or deactivated the
    // node.
    if (c->enabled_ && activeInHierarchy() && !c->destroying_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        app_.QueueStart(c);
    }
}

// Hands ownership to the caller; dropping the result destroys this node. Null when there is no
// parent.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->MarkChanged();
    parent_ = nullptr;
    return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    MarkChanged();
}

// Null, the node itself and its own descendants are refused, since the last two would close a loop
// in the tree. For the present parent the node just moves to the end.
void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent || parent == this || parent->IsChildOf(*this)) return;
    if (parent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Activity and world position both depend on the old parents, so they are taken before
    // detaching.
    const bool wasActive = activeInHierarchy();
    const Vector3 world = position();
    auto self = DetachFromParent();
    if (!self) return;  // the app's roots have no parent and never move
    parent->AdoptChild(std::move(self));
    // Placed before activity is propagated, so that OnEnable sees the final position.
    if (worldPositionStays) SetPosition(world);
    PropagateActivity(wasActive);
}

Node& Node::CreateChild(std::string name) {
    return app_.CreateNode(std::move(name), this);
}

Node* Node::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const int from = GetSiblingIndex();
    // The target is the index after removal: moving A to 2 in A, B, C leaves B, C and then inserts
    // A at the end.
    const int to = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == to) return;
    auto self = std::move(siblings[std::size_t(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    MarkChanged();
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()) - 1);
}

// Each part is matched against direct children, and the first in sibling order wins. An empty path
// returns this node; a missing part ends the search with null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& child : current->children_)
            if (child->name_ == part && !child->destroying_) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) {
    if (name_ == name && !destroying_) return this;
    for (auto& child : children_)
        if (Node* found = child->FindDeep(name)) return found;
    return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

// A node without a parent contributes nothing, so paths begin one level below the root.
std::string Node::Path() const {
    if (!parent_) return "";
    const std::string above = parent_->Path();
    return above.empty() ? name_ : above + "/" + name_;
}

// ---- rects and transforms

Rect Node::ParentRect() const {
    return parent_ ? parent_->rect() : Rect{};
}

// With anchors 0 to 1 under a parent 800 wide, a size delta of -20 gives 780. When the anchors
// coincide, the size delta is the size.
Vector2 Node::size() const {
    const Vector2 parentSize = parent_ ? parent_->size() : Vector2{};
    return parentSize.Scale(anchorMax_ - anchorMin_) + sizeDelta_;
}

void Node::SetSize(Vector2 wanted) {
    const Vector2 parentSize = parent_ ? parent_->size() : Vector2{};
    Set(sizeDelta_, wanted - parentSize.Scale(anchorMax_ - anchorMin_));
}

// A centred pivot and a size of 100 by 40 put the lower-left corner at (-50, -20).
Rect Node::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point in the parent's space from which anchoredPosition_ is measured: the pivot's fraction
// of the way between the anchors. For a parent spanning x -100 to 100, anchors 0 to 1 and pivot
// 0.25 give -50.
Vector2 Node::AnchorReference() const {
    const Rect pr = ParentRect();
    const Vector2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    const Vector2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

Vector3 Node::localPosition() const {
    return {AnchorReference() + anchoredPosition_, z_};
}

void Node::SetLocalPosition(Vector3 p) {
    Set(anchoredPosition_, p.xy() - AnchorReference());
    Set(z_, p.z);
}

Affine2 Node::LocalToWorldMatrix() const {
    const Affine2 local =
        Affine2::Compose(localPosition().xy(), localRotation_, {localScale_.x, localScale_.y});
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Node::position() const {
    const Vector2 p = parent_ ? parent_->TransformPoint(localPosition().xy()) : localPosition().xy();
    return {p, z_};
}

void Node::SetPosition(Vector3 world) {
    const Vector2 local = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
    SetLocalPosition({local, world.z});
}

Rect Node::WorldRect() const {
    const Rect r = rect();
    const Affine2 m = LocalToWorldMatrix();
    // All four corners are mapped, because under rotation any of them may be the outermost.
    const Vector2 a = m.Apply({r.xMin(), r.yMin()}), b = m.Apply({r.xMax(), r.yMin()});
    const Vector2 c = m.Apply({r.xMin(), r.yMax()}), d = m.Apply({r.xMax(), r.yMax()});
    const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Node::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    const Affine2 m = LocalToWorldMatrix();
    // Inverse would return the identity here and yield a plausible but wrong point, so the case is
    // caught first.
    if (m.a * m.d - m.b * m.c == 0) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool Node::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space fits a rotated rect exactly, where WorldRect would also take in the
    // corners of its bounds.
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

// ---- lifetime

void Node::Destroy() {
    // Repeated calls must not queue the node twice.
    if (destroying_) return;
    destroying_ = true;
    app_.QueueDestroy(this);
    MarkChanged();
}

void Node::MarkChanged() {
    app_.MarkChanged();
}

// Children come before their parent's components. OnDisable is called only where OnEnable had
// been, and comes before OnDestroy; destroyed_ keeps a second pass from repeating the callbacks.
void Node::CallOnDestroyRecursive() {
    for (auto& child : children_) child->CallOnDestroyRecursive();
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        c->KillRoutines();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        c->destroyed_ = true;
        c->destroying_ = true;
        c->OnDestroy();
    }
}

void Node::RemoveDestroyedComponents() {
    // Unregistering comes first, since erase_if frees the components.
    for (auto& c : components_)
        if (c->destroyed_) app_.Unregister(c.get());
    std::erase_if(components_, [](auto& c) { return c->destroyed_; });
}

}  // namespace engine
