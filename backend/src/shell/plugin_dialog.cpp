/*
 * Shows the native open and save dialogs for the page and answers each call with the chosen paths.
 * A call's options are read in full before anything is shown, so a malformed option is refused
 * without a dialog appearing. Otherwise the call returns once the dialog is up, and the answer
 * comes later from its response signal. The reply function travels between those two moments in a
 * heap object that the signal handler takes over and frees.
 */
#include <filesystem>
#include <memory>

#include "shell/gobject_ptr.hpp"
#include "shell/plugins.hpp"

namespace tarvane::shell {
namespace {

struct DialogRequest {
  std::string title;
  std::string default_path;
  bool multiple = false;
  bool directory = false;
  struct Filter {
    std::string name;
    std::vector<std::string> extensions;
  };
  std::vector<Filter> filters;
};

// Missing or null options, and missing or null fields, leave the defaults: an open dialog for one
// file. A field of the wrong type fails the whole request, and the error text becomes the reason
// in the refusal sent to the page.
std::expected<DialogRequest, std::string> read_request(const Json& args) {
  DialogRequest request;
  auto options = args.is_object() ? args.find("options") : args.end();
  if (!args.is_object() || options == args.end() || options->is_null()) return request;
  if (!options->is_object()) return std::unexpected("expected an object");
  // False means only that the field has the wrong type; an absent field counts as success and
  // leaves `out` as it was.
  auto text = [&](const char* key, std::string& out) -> bool {
    auto field = options->find(key);
    if (field == options->end() || field->is_null()) return true;
    if (!field->is_string()) return false;
    out = field->get<std::string>();
    return true;
  };
  auto flag = [&](const char* key, bool& out) -> bool {
    auto field = options->find(key);
    if (field == options->end() || field->is_null()) return true;
    if (!field->is_boolean()) return false;
    out = field->get<bool>();
    return true;
  };
  if (!text("title", request.title)) return std::unexpected("`title` must be a string");
  if (!text("defaultPath", request.default_path)) return std::unexpected("`defaultPath` must be a string");
  if (!flag("multiple", request.multiple)) return std::unexpected("`multiple` must be a boolean");
  if (!flag("directory", request.directory)) return std::unexpected("`directory` must be a boolean");
  if (auto filters = options->find("filters"); filters != options->end() && !filters->is_null()) {
    if (!filters->is_array()) return std::unexpected("`filters` must be an array");
    for (const Json& filter : *filters) {
      auto name = filter.is_object() ? filter.find("name") : filter.end();
      auto extensions = filter.is_object() ? filter.find("extensions") : filter.end();
      if (!filter.is_object() || name == filter.end() || !name->is_string() || extensions == filter.end() ||
          !extensions->is_array()) {
        return std::unexpected("a filter needs a `name` and an `extensions` array");
      }
      DialogRequest::Filter entry{name->get<std::string>(), {}};
      for (const Json& extension : *extensions) {
        if (!extension.is_string()) return std::unexpected("filter extensions must be strings");
        entry.extensions.push_back(extension.get<std::string>());
      }
      request.filters.push_back(std::move(entry));
    }
  }
  return request;
}

// What the response handler needs after show_dialog has returned. `multiple` fixes the shape of
// the answer: an array of paths or a single path.
struct PendingDialog {
  ReplyFn reply;
  bool multiple;
};

// Takes ownership of a string allocated by GTK and frees it after copying. A null, which GTK gives
// when a choice has no local file name, becomes an empty string.
std::string take_path(char* path) {
  const GStringPtr owned(path);
  return owned ? owned.get() : "";
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Ownership of the pending call comes back from the raw signal pointer here, so it is freed on
  // every way out, cancelling included.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  // The reference taken when the dialog was made ends with its answer.
  const GObjectPtr<GtkNativeDialog> owned(dialog);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  Json result = nullptr;  // cancelled
  if (response == GTK_RESPONSE_ACCEPT) {
    if (pending->multiple) {
      result = Json::array();
      // The list and its strings are freed separately: g_slist_free releases only the nodes, and
      // take_path releases each name.
      const Owned<GSList, g_slist_free> files(gtk_file_chooser_get_filenames(chooser));
      for (GSList* item = files.get(); item != nullptr; item = item->next) {
        result.push_back(take_path(static_cast<char*>(item->data)));
      }
    } else {
      result = take_path(gtk_file_chooser_get_filename(chooser));
    }
  }
  // Cancelling counts as success with a null value, so the page can tell it from a refused call.
  pending->reply(true, std::move(result));
}

void place_default(GtkFileChooser* chooser, const DialogRequest& request, bool saving) {
  if (request.default_path.empty()) return;
  const std::filesystem::path path = request.default_path;
  std::error_code error;
  // The overload with an error code does not throw, so a path that is missing or cannot be read is
  // treated as a file name below.
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
  } else if (saving) {
    // A save may name a file that does not exist yet, so folder and name are set apart:
    // "/srv/out/list.csv" opens /srv/out with "list.csv" typed in. A bare "list.csv" has no parent
    // and sets only the name.
    if (path.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

void show_dialog(GtkWindow* parent, std::string_view operation, const Json& args, ReplyFn reply, bool saving) {
  auto request = read_request(args);
  if (!request) {
    reply(false, Json(invalid_plugin_args_text("options", operation, request.error())));
    return;
  }
  const GtkFileChooserAction action = saving               ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                           : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(request->title.empty() ? nullptr : request->title.c_str(),
                                                             parent, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // A save yields one path whatever the page asked for, and the same value goes into the pending
  // call so that the answer's shape matches the dialog.
  const bool multiple = !saving && request->multiple;
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  // Saving over an existing file asks first.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, saving);
  for (const auto& filter : request->filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      // Extensions come without a dot: "csv" gives the pattern "*.csv".
      gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
  place_default(chooser, *request, saving);
  // From here the response handler owns the pending call and the dialog's reference, so nothing
  // may return early after this line.
  auto* pending = new PendingDialog{std::move(reply), multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void add_dialog_plugin(PluginTable& table, GtkWindow* parent) {
  table["dialog|open"] = [parent](const Json& args, std::shared_ptr<ChannelSink>, ReplyFn reply) {
    show_dialog(parent, "dialog|open", args, std::move(reply), false);
  };
  table["dialog|save"] = [parent](const Json& args, std::shared_ptr<ChannelSink>, ReplyFn reply) {
    show_dialog(parent, "dialog|save", args, std::move(reply), true);
  };
}

}  // namespace tarvane::shell
