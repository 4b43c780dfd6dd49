#pragma once
// A named element of the scene tree. It owns its children (their order is the drawing order: the
// last child is drawn on top) and its components.
//
// Positions: every node has a UI rect (anchors, pivot, anchored position, size delta) computed against
// its parent's rect, as UI layout expects; a node whose parent has no size simply has its local
// position equal to its anchored position. World space is the screen in pixels with the origin at the
// bottom left and y up; the event system converts window coordinates (y down) at its edge.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/WeakRef.h"

namespace engine {

class App;

class Node {
  public:
    Node(App& app, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    [[nodiscard]] App& app() const { return app_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // ---- activity
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool active);

    // ---- hierarchy
    [[nodiscard]] Node* parent() const { return parent_; }
    // Moves this node under `parent` as its last child. With worldPositionStays the node keeps its
    // world position (scale and rotation are kept locally).
    void SetParent(Node* parent, bool worldPositionStays = false);
    Node& CreateChild(std::string name);
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Node* GetChild(std::size_t index) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by '/' ("TopBar/textScore").
    [[nodiscard]] Node* Find(std::string_view path) const;
    // Depth-first search of the subtree (this node included) for a node of that name.
    [[nodiscard]] Node* FindDeep(std::string_view name);
    [[nodiscard]] bool IsChildOf(const Node& ancestor) const;
    // "Canvas/UIGame/BtnUndo": the names from the root below the app's roots down to this node.
    [[nodiscard]] std::string Path() const;

    // ---- local transform
    [[nodiscard]] Vector3 localPosition() const;
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { Set(localScale_, scale); }
    [[nodiscard]] float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { Set(localRotation_, degrees); }

    // ---- UI rect
    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Set(anchorMin_, min);
        Set(anchorMax_, max);
    }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
    // Size of the rect: the parent's size times the anchor spread, plus the size delta.
    [[nodiscard]] Vector2 size() const;
    // Sets the size delta so that the rect has this size.
    void SetSize(Vector2 size);
    // The rect in the node's own space (pivot at the origin).
    [[nodiscard]] Rect rect() const;

    // ---- world and screen space
    [[nodiscard]] Affine2 LocalToWorldMatrix() const;
    [[nodiscard]] Vector2 TransformPoint(Vector2 local) const { return LocalToWorldMatrix().Apply(local); }
    [[nodiscard]] Vector2 InverseTransformPoint(Vector2 world) const {
        return LocalToWorldMatrix().Inverse().Apply(world);
    }
    [[nodiscard]] Vector3 position() const;  // world position of the pivot (z is the local z)
    void SetPosition(Vector3 world);
    // Bounds of the node's rect in world (= screen) space.
    [[nodiscard]] Rect WorldRect() const;
    // The point of the node's local space under a screen point; false when the map is degenerate.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screen) const;

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) found.push_back(t);
        return found;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- lifetime
    // Destroys the node, its subtree and their components at the end of the frame.
    void Destroy();
    [[nodiscard]] bool isDestroying() const { return destroying_; }
    [[nodiscard]] WeakRef<Node> Weak() { return WeakRef<Node>(this, alive_); }

  private:
    friend class App;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    // Every change to what the node shows goes through here, so that the app knows to draw again.
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkChanged();
    }
    void MarkChanged();
    void PropagateActivity(bool wasActive);
    void NotifyEnable();
    void NotifyDisable(bool changedHere);
    std::unique_ptr<Node> DetachFromParent();
    void AdoptChild(std::unique_ptr<Node> child);
    // The rect of the parent in the parent's space; an empty rect at the origin when there is none.
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] Vector2 AnchorReference() const;
    void CallOnDestroyRecursive();
    void RemoveDestroyedComponents();

    App& app_;
    std::string name_;
    std::string tag_;
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    float z_ = 0;
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
