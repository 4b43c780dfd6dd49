#pragma once
// The class-wide fields of one Singleton<T>, kept per app (an app service): each app has its own
// instance of every singleton, and a fresh app starts with none.

#include <mutex>

namespace pz {

template <class T>
struct SingletonState {
    T* _instance = nullptr;
    const void* owner = nullptr;  // _instance as its Singleton base, to recognise it while it dies
    std::recursive_mutex _lock;   // a singleton's Awake may ask for its own Instance
    bool applicationIsQuitting = false;
};

}  // namespace pz
