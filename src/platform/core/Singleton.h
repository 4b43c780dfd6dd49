#pragma once
// The base of every component that exists once per app. Instance() finds the one in the scene
// or creates it on a node kept across scene loads; once it has been destroyed, Instance()
// answers none for the rest of the app's life.
//
//   class EventManager : public pz::Singleton<EventManager> { ... };
//   if (auto* events = EventManager::Instance()) events->PostMessage(MsgType::Game_Undo);

#include <string>

#include "engine/App.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/core/SingletonState.h"
#include "platform/core/TypeName.h"

namespace pz {

template <class T>
class Singleton : public engine::Component {
  public:
    [[nodiscard]] static T* Instance();

  protected:
    Singleton() : app_(engine::App::Current()) {}
    ~Singleton() override;

  private:
    static T* FindOrCreate(engine::App& app);

    engine::App* app_;
};

template <class T>
T* Singleton<T>::Instance() {
    engine::App* app = engine::App::Current();
    if (!app) return nullptr;
    auto& state = app->Service<SingletonState<T>>();
    if (state.applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + ShortTypeName<T>() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard lock(state._lock);
    if (!state._instance) state._instance = FindOrCreate(*app);
    if (state._instance) state.owner = static_cast<const Singleton<T>*>(state._instance);
    return state._instance;
}

template <class T>
T* Singleton<T>::FindOrCreate(engine::App& app) {
    const std::string typeName = ShortTypeName<T>();
    const auto found = app.FindObjectsOfType<T>();
    if (found.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopenning "
            "the scene might fix it.");
        return found.front();
    }
    if (!found.empty()) {
        engine::Log::Info("[Singleton] Using instance already created: " + found.front()->node().name());
        return found.front();
    }
    // Nothing new is built while the app tears itself down.
    if (app.IsQuitting()) {
        engine::Log::Warning("[Singleton] Instance '" + typeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    engine::Node& node = app.CreateNode("(singleton) " + typeName);
    app.DontDestroyOnLoad(node);
    T* created = node.AddComponent<T>();
    engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                      node.name() + "' was created with DontDestroyOnLoad.");
    return created;
}

template <class T>
Singleton<T>::~Singleton() {
    if (!app_) return;
    auto& state = app_->Service<SingletonState<T>>();
    if (state.owner != this) return;
    state._instance = nullptr;
    state.owner = nullptr;
    state.applicationIsQuitting = true;
}

}  // namespace pz
