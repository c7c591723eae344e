// The floor of the program's stack, for the start-up benchmark: a GTK 3
// window of the program's size holding a WebKitGTK view of one static page,
// whose script sends one message as soon as it runs, drawn the way the
// program draws its pages (shell/page_rendering.hpp). The message's arrival is
// marked as the program marks its first answered command, and also as its
// page's script having run, its first call sent and its first screen in the
// document; the other stages are
// marked where the program marks them.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/app_config.hpp"
#include "shell/page_rendering.hpp"
#include "shell/startup_mark.hpp"

namespace {

constexpr const char* page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Bare window</title></head>
<body><p>A bare window.</p><script>window.webkit.messageHandlers.bench.postMessage('ready');</script></body></html>)";

using tarvane::shell::mark_startup;

void on_page_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  mark_startup("script_ran");
  mark_startup("first_call");
  mark_startup("reply");
  mark_startup("first_screen");
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) mark_startup("page_committed");
}

}  // namespace

int main(int argc, char** argv) {
  tarvane::shell::choose_page_rendering(false);
  gtk_init(&argc, &argv);
  mark_startup("gtk_ready");
  const auto& options = tarvane::config::main_window;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<gint>(options.width), static_cast<gint>(options.height));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "bench");
  g_signal_connect(content, "script-message-received::bench", G_CALLBACK(on_page_message), nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  tarvane::shell::apply_page_rendering(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), false);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);

  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  mark_startup("window_shown");
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
  gtk_main();
  return 0;
}
