#pragma once
// A reference to a node or component that may be destroyed while it is held (a tween's target, a
// card remembered across frames): Get() answers nullptr once the object is gone.

#include <memory>

namespace engine {

template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* object, std::weak_ptr<bool> alive) : object_(object), alive_(std::move(alive)) {}

    [[nodiscard]] T* Get() const { return alive_.expired() ? nullptr : object_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    T* object_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace engine
