// Signal handlers that a view connects to GTK objects, disconnected all together when the view
// goes. The objects are held (referenced) meanwhile, so that disconnecting never meets a
// finalised object, and a handler never runs for a view that is gone.
#ifndef QUILLAN_PLATFORM_GTK_SIGNAL_CONNECTIONS_H_
#define QUILLAN_PLATFORM_GTK_SIGNAL_CONNECTIONS_H_

#include <glib-object.h>

#include <utility>
#include <vector>

namespace quillan::platform::gtk {

class SignalConnections {
 public:
  SignalConnections() = default;
  ~SignalConnections() { DisconnectAll(); }
  SignalConnections(const SignalConnections&) = delete;
  SignalConnections& operator=(const SignalConnections&) = delete;

  void Connect(gpointer instance, const char* signal, GCallback callback, gpointer data,
               bool after = false) {
    const gulong id = g_signal_connect_data(instance, signal, callback, data, nullptr,
                                            after ? G_CONNECT_AFTER : GConnectFlags{});
    connections_.emplace_back(G_OBJECT(g_object_ref(instance)), id);
  }

  void DisconnectAll() {
    for (auto& [object, id] : connections_) {
      g_signal_handler_disconnect(object, id);
      g_object_unref(object);
    }
    connections_.clear();
  }

 private:
  std::vector<std::pair<GObject*, gulong>> connections_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_SIGNAL_CONNECTIONS_H_
