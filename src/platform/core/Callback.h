#pragma once
// The in-house library's callback types: Callback<> takes nothing, Callback<T> one argument, and so on.

#include <functional>

namespace pz {

template <class... T>
using Callback = std::function<void(T...)>;

}  // namespace pz
