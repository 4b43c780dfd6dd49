#include "platform/notifications/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/PzLog.h"

namespace pz {

struct LibnotifyNotifier::Shown {
    LibnotifyNotifier* owner = nullptr;
    int id = 0;
    NotifyNotification* notification = nullptr;
    bool closed = false;
};

namespace {

void OnAction(NotifyNotification*, char*, gpointer data) {
    auto* shown = static_cast<LibnotifyNotifier::Shown*>(data);
    if (shown->owner->onClicked) shown->owner->onClicked(shown->id);
}

void OnClosed(NotifyNotification*, gpointer data) {
    // Released after the signal, in Poll: the notification is still in use while it is emitted.
    static_cast<LibnotifyNotifier::Shown*>(data)->closed = true;
}

bool ServerHasActions() {
    GList* caps = notify_get_server_caps();
    bool actions = false;
    for (GList* c = caps; c; c = c->next)
        if (std::string(static_cast<const char*>(c->data)) == "actions") actions = true;
    g_list_free_full(caps, g_free);
    return actions;
}

// libnotify is process-wide; several apps (tests) may share it.
int gStarted = 0;

}  // namespace

LibnotifyNotifier::LibnotifyNotifier() {
    // The process shares one session-bus connection, which by default ends the process when the bus
    // goes away; a restarted desktop session must not take the game with it.
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus_) g_dbus_connection_set_exit_on_close(static_cast<GDBusConnection*>(bus_), FALSE);
    started_ = notify_init(Application::productName().c_str());
    if (!started_) return;
    ++gStarted;
    actions_ = ServerHasActions();
}

LibnotifyNotifier::~LibnotifyNotifier() {
    for (auto& shown : shown_) g_object_unref(shown->notification);
    shown_.clear();
    if (started_ && --gStarted == 0) notify_uninit();
    if (bus_) g_object_unref(bus_);
}

bool LibnotifyNotifier::SessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool LibnotifyNotifier::Show(const LocalNotification& notification) {
    if (!started_) return false;
    auto shown = std::make_unique<Shown>();
    shown->owner = this;
    shown->id = notification.id;
    shown->notification =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
    if (actions_)
        notify_notification_add_action(shown->notification, "default", "Open", OnAction, shown.get(),
                                       nullptr);
    g_signal_connect(shown->notification, "closed", G_CALLBACK(OnClosed), shown.get());
    GError* error = nullptr;
    if (!notify_notification_show(shown->notification, &error)) {
        PzLog::Warning(std::string("desktop notification not shown: ") +
                       (error ? error->message : "no reason given"));
        if (error) g_error_free(error);
        g_object_unref(shown->notification);
        return false;
    }
    shown_.push_back(std::move(shown));
    return true;
}

void LibnotifyNotifier::Poll() {
    if (shown_.empty()) return;
    // A handful of pending bus messages at most per frame; never blocks.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    DropClosed();
}

void LibnotifyNotifier::DropClosed() {
    std::erase_if(shown_, [](const std::unique_ptr<Shown>& shown) {
        if (!shown->closed) return false;
        g_object_unref(shown->notification);
        return true;
    });
}

}  // namespace pz
