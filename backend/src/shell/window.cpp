/*
 * Opens the program's window and connects the page inside it to the rest of the program. Assets
 * are served from embedded tables under an own scheme, and calls arrive as script messages that
 * are checked, given a reply function and routed. Replies and channel messages travel back as
 * scripts run on the main thread. The signal handlers share one MainWindow object, whose page
 * entry is replaced with each committed load so that late answers cannot reach a newer page.
 */
#include "shell/window.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "config/app_config.hpp"
#include "core/logging.hpp"
#include "core/task_runtime.hpp"
#include "shell/bridge_script.hpp"
#include "shell/call_router.hpp"
#include "shell/gobject_ptr.hpp"
#include "shell/main_thread.hpp"
#include "shell/page_channels.hpp"
#include "shell/page_rendering.hpp"
#include "shell/plugins.hpp"
#include "shell/startup_mark.hpp"
#include "shell/window_size.hpp"

namespace tarvane::shell {
namespace {

constexpr std::string_view target = "tarvane_admin_lib::shell";
constexpr const char* scheme = "tarvane";
constexpr const char* message_handler = "tarvane";
constexpr const char* startup_handler = "startup";

// Passed as the raw data pointer to the scheme and signal handlers, so it must stay at one address
// for as long as any of them can fire.
struct MainWindow {
  const ShellContext* context = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<CallRouter> router;
  // The channels and pending replies of the page now loaded.
  std::shared_ptr<PageChannels> page;
};

std::shared_ptr<PageChannels> new_page(WebKitWebView* view) {
  return std::make_shared<PageChannels>([view](std::string script) {
    // A reply may come from a worker thread, while WebKit may be used only on the main one. The
    // script moves into the posted task, and its length is passed so that it need not end at a
    // zero byte.
    post_to_main([view, script = std::move(script)] {
      webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
    });
  });
}

// --- the asset scheme -------------------------------------------------------

void finish_with(WebKitURISchemeRequest* request, guint status, const char* reason, std::string body,
                 std::string_view content_type, const std::string& policy) {
  // The bytes keep the decompressed text itself, without a copy of it.
  auto* owned = new std::string(std::move(body));
  // The stream, the response and the bytes each hold references of their own, so the local
  // pointers can go at the end of this function while WebKit is still reading. The string is
  // deleted with the last reference to the bytes.
  const gsize size = owned->size();
  GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), size, +[](gpointer text) { delete static_cast<std::string*>(text); }, owned));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), status, reason);
  webkit_uri_scheme_response_set_content_type(response.get(), std::string(content_type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Error answers pass through here too, so they carry the policy just as pages do.
  soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  mark_startup("page_requested");
  const auto* main = static_cast<const MainWindow*>(data);
  const AssetTables& tables = *main->context->assets;
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::string key = webkit_uri_scheme_request_get_path(request);
  // The bare origin stands for the start page: both "" and "/" look up "/index.html".
  if (key.empty() || key == "/") key = "/index.html";
  // Worked out before the checks because every answer below needs it, refusals included.
  const std::string policy = served_policy(config::content_security_policy, tables, key);
  if (!is_own_origin(uri)) {
    finish_with(request, 404, "Not Found", "", "text/plain", policy);
    return;
  }
  const EmbeddedAsset* asset = find_asset(tables, key);
  if (asset == nullptr) {
    finish_with(request, 404, "Not Found", "", "text/plain", policy);
    return;
  }
  // An asset that is in the table but cannot be unpacked is answered with 500 and logged, which
  // sets it apart from an unknown path, answered with 404.
  auto body = decompress(*asset);
  if (!body) {
    log::error(target, "beágyazott fájl nem olvasható", {{"path", key}, {"error", body.error().message()}});
    finish_with(request, 500, "Internal Server Error", "", "text/plain", policy);
    return;
  }
  finish_with(request, 200, "OK", std::move(*body), content_type_for(key), policy);
}

// --- calls from the page ----------------------------------------------------

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* main = static_cast<MainWindow*>(data);
  const char* uri = webkit_web_view_get_uri(main->view);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // A message that is not a string becomes an empty text and is judged by read_page_call like any
  // other. The string JSC returns is owned here and freed by the pointer.
  const GStringPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
  std::string message = text ? text.get() : "";
  // The view's current address is checked before the message is parsed, so nothing from a foreign
  // page is interpreted or answered.
  if (uri == nullptr || !is_own_origin(uri)) {
    log::warn(target, "idegen eredetű hívás elutasítva", {{"uri", uri ? uri : ""}});
    return;
  }
  auto call = read_page_call(message, main->context->bridge_token);
  // An unreadable call whose number could still be made out is answered with a failure, so that
  // the page does not wait for ever; the reply also ends the channels that were recognised.
  if (!call && call.error().answer_to) {
    log::warn(target, "a híd hívása nem olvasható, elutasítva", {{"reason", call.error().reason}});
    main->page->reply(*call.error().answer_to, false, Json(unreadable_call_text(call.error().reason)),
                      call.error().channels);
    return;
  }
  if (!call) {
    // No reply: whoever sent it is not the bridge and has no call to answer.
    log::warn(target, "a hívás nem a híd felől érkezett, elutasítva", {{"reason", call.error().reason}});
    return;
  }
  mark_startup("first_call");
  // The reply keeps the page that made the call, not whichever is current when the work ends.
  // After a reload that page is closed and drops the answer, while call numbers in the new page
  // may start over.
  std::shared_ptr<PageChannels> page = main->page;
  // The reply carries the end marks of the channels the call names.
  std::vector<std::uint64_t> named = channels_named(call->args);
  // The channel numbers were read before this point because the arguments are moved away here. The
  // same page object serves as the sink for channel messages and as the target of the reply.
  Invocation invocation{
      .command = std::move(call->command),
      .args = std::move(call->args),
      .reply =
          [page, id = call->id, named = std::move(named)](bool success, Json value) {
            mark_startup("reply");
            page->reply(id, success, value, named);
          },
      .channels = page,
  };
  main->router->route(config::main_window.label, std::move(invocation));
}

// --- navigation -------------------------------------------------------------

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Requests for a new window are refused whatever their address. TRUE tells WebKit that the
  // decision has been made; FALSE leaves it to the default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Decisions about responses are left to WebKit; only navigations are checked below.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A dropped file or a link must never replace the interface.
  if (uri == nullptr || !is_own_origin(uri)) {
    log::warn(target, "navigáció a saját eredeten kívülre elutasítva", {{"uri", uri ? uri : ""}});
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Acts when a load is committed, the point at which the new document replaces the old one. The
// first load also passes through here and replaces the page object made in open_main_window.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  mark_startup("page_committed");
  auto* main = static_cast<MainWindow*>(data);
  // Closing comes before the replacement, since running calls still share the old object and would
  // otherwise send their answers into the new document.
  main->page->close();
  main->page = new_page(view);
}

// --- automation -------------------------------------------------------------

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // The session is given the window's existing view, so a driver works on the same page that the
  // program set up.
  return static_cast<MainWindow*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), std::string(config::product_name).c_str());
  webkit_application_info_set_version(info.get(), 1, 2, 0);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

// --- start-up marks ---------------------------------------------------------

// A measured start only: once the document is parsed, and so the entry script
// has run, the page says so; and again once the interface has put its first
// screen into the document (at once if it is there already).
// The report, a function of the message handler's name.
constexpr const char* startup_report = R"js((handler) => {
  const report = (stage) => window.webkit.messageHandlers[handler].postMessage(stage);
  report("script_ran");
  const root = document.getElementById("root");
  if (!root) return;
  if (root.firstChild) return report("first_screen");
  const watch = new MutationObserver(() => {
    watch.disconnect();
    report("first_screen");
  });
  watch.observe(root, { childList: true });
})js";

// Only the two known stage names are passed on, so a page script cannot write other lines into the
// marks file.
void on_startup_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  const GStringPtr stage(jsc_value_to_string(value));
  for (const std::string_view known : {"script_ran", "first_screen"}) {
    if (known == stage.get()) mark_startup(known);
  }
}

void add_startup_report(WebKitUserContentManager* content, const char* const* own_pages) {
  // Wraps the function in parentheses and calls it at once, giving a script of the form
  // (function)("startup").
  const std::string source = std::string("(") + startup_report + ")(\"" + startup_handler + "\");";
  const Owned<WebKitUserScript, webkit_user_script_unref> report(
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, own_pages, nullptr));
  webkit_user_content_manager_add_script(content, report.get());
  webkit_user_content_manager_register_script_message_handler(content, startup_handler);
  // The signal's detail must equal the registered handler's name, here
  // "script-message-received::startup", or the reports would never arrive.
  g_signal_connect(content, (std::string("script-message-received::") + startup_handler).c_str(),
                   G_CALLBACK(on_startup_report), nullptr);
}

// --- the window -------------------------------------------------------------

GObjectPtr<WebKitWebContext> make_web_context(const WindowSetup& setup) {
  // Data and cache go to disk only with a storage directory and outside incognito mode: under
  // /srv/app they would be /srv/app/webview/data and /srv/app/webview/cache. Otherwise everything
  // is kept in memory and ends with the process.
  GObjectPtr<WebKitWebsiteDataManager> manager;
  if (setup.storage_dir && !config::main_window.incognito) {
    const std::string data = (*setup.storage_dir / "webview" / "data").string();
    const std::string cache = (*setup.storage_dir / "webview" / "cache").string();
    manager.reset(webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                  cache.c_str(), nullptr));
  } else {
    manager.reset(webkit_website_data_manager_new_ephemeral());
  }
  GObjectPtr<WebKitWebContext> context(new_page_context(manager.get()));
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
  // WebKit does not know the scheme by itself. Marked as secure, its pages are treated as https
  // ones are for mixed content; marked for CORS, it can be the target of cross-origin requests.
  // Both must be set before the first load.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  return context;
}

void set_window_icon(GtkWindow* window) {
  auto pixels = config::window_icon_rgba();
  // The pixbuf refers to the pixels without copying them and has no function to free them, so they
  // must outlive the icon. Each pixel takes four bytes, so a row of a 32-pixel icon would be 128
  // bytes long.
  const GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                            config::icon_size, config::icon_size, config::icon_size * 4,
                                                            nullptr, nullptr));
  gtk_window_set_icon(window, icon.get());
}

// Makes the top-level window without showing it. The class is set first because GTK applies it
// when the window is realized.
GtkWidget* make_window() {
  const config::WindowOptions& options = config::main_window;
  // GTK's start makes the window class the program name with a capital
  // letter; the desktop entry expects the identifier as it is written.
  gdk_set_program_class(std::string(config::identifier).c_str());
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(options.title).c_str());
  size_for_text_scale(GTK_WINDOW(window));
  gtk_window_set_resizable(GTK_WINDOW(window), options.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), options.decorations);
  set_window_icon(GTK_WINDOW(window));
  // Closing the window ends the program, with workers possibly still running.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { end_process(0); }), nullptr);
  return window;
}

}  // namespace

// Called before GTK is initialised. On Wayland, GTK 3 takes the application id from the program
// name, while make_window sets the class that X11 uses.
void name_program() { g_set_prgname(std::string(config::identifier).c_str()); }

// Builds everything the page relies on and starts the load last. Returns an error if the message
// handler cannot be registered; later steps report no failure. Must run on the main thread after
// GTK has started.
Status open_main_window(const WindowSetup& setup) {
  auto* main = new MainWindow;  // lives as long as the process
  // The pointer is kept for the life of the process, so the context behind it has to outlive this
  // call and the setup object.
  main->context = &setup.context;

  const GObjectPtr<WebKitWebContext> context = make_web_context(setup);
  webkit_web_context_register_uri_scheme(context.get(), scheme, serve_asset, main, nullptr);
  if (setup.automation) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started), main);
  }

  const GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // A null-terminated list of address patterns. It limits the injected scripts to the program's
  // own pages, so the bridge token is not put into a foreign one.
  const char* own_pages[] = {"tarvane://localhost/*", nullptr};
  const std::string script = bridge_script(setup.context.bridge_token);
  // Injected at document start, so the bridge exists before any script of the page runs, and into
  // the top frame only, so embedded frames do not get it.
  const Owned<WebKitUserScript, webkit_user_script_unref> bridge(
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, own_pages, nullptr));
  webkit_user_content_manager_add_script(content.get(), bridge.get());
  if (!webkit_user_content_manager_register_script_message_handler(content.get(), message_handler)) {
    return fail(AppError::internal("the script message handler could not be registered"));
  }
  g_signal_connect(content.get(), (std::string("script-message-received::") + message_handler).c_str(),
                   G_CALLBACK(on_script_message), main);
  if (startup_marks_wanted()) add_startup_report(content.get(), own_pages);

  // The view keeps its own references to the context and the content manager.
  main->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                            content.get(), "is-controlled-by-automation", setup.automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(main->view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  apply_page_rendering(settings, setup.automation);
  // A page object must exist before the first commit, because on_load_changed closes the current
  // one without checking for null.
  main->page = new_page(main->view);

  // The window comes before the plug-ins, since the dialogs need it as their parent.
  main->window = make_window();
  PluginTable plugins;
  add_app_plugin(plugins);
  add_dialog_plugin(plugins, GTK_WINDOW(main->window));
  add_process_plugin(plugins);
  add_updater_plugin(plugins);
  // The router takes over the finished table, so plug-ins have to be added before this line.
  main->router = std::make_unique<CallRouter>(setup.dispatcher, std::move(plugins));

  g_signal_connect(main->view, "decide-policy", G_CALLBACK(on_decide_policy), main);
  g_signal_connect(main->view, "load-changed", G_CALLBACK(on_load_changed), main);
  // Swapped, so the handler receives the window in place of the view: a page that closes itself
  // destroys the window, whose destroy handler then ends the process.
  g_signal_connect_swapped(main->view, "close", G_CALLBACK(gtk_widget_destroy), main->window);

  gtk_container_add(GTK_CONTAINER(main->window), GTK_WIDGET(main->view));
  if (config::main_window.visible) gtk_widget_show_all(main->window);
  mark_startup("window_shown");
  const std::string start = std::string(own_origin) + "/" + std::string(config::main_window.url);
  // Only starts the load. Its signals, asset requests and page calls are delivered by the event
  // loop after the current callback returns, when the handlers and the router are already in
  // place.
  webkit_web_view_load_uri(main->view, start.c_str());
  return {};
}

}  // namespace tarvane::shell
