#pragma once
// Owners of the GLib, GTK and WebKit references the shell takes: each one
// gives its reference back exactly once, on every path out of its scope.
//
//   GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(...));
//   Owned<WebKitUserScript, webkit_user_script_unref> script(webkit_user_script_new(...));

#include <glib-object.h>

#include <memory>

namespace tarvane::shell {

// The deleter of one family: its own release function.
template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

// A reference to any GObject (widgets, streams, contexts, dialogs).
template <class T>
using GObjectPtr = Owned<T, g_object_unref>;

using GBytesPtr = Owned<GBytes, g_bytes_unref>;
// A string GLib hands over to be freed with g_free.
using GStringPtr = Owned<char, g_free>;

}  // namespace tarvane::shell
