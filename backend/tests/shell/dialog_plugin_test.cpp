/*
 * Runs the dialog plug-in's open and save operations against real GTK dialogs and checks the
 * answers they give. A test calls start(), which stores the plug-in's reply in answer_ when it
 * comes, then finds the dialog among the top-level windows and responds to it in the user's place.
 * Nothing in GTK moves unless the main loop runs, so each wait goes through spin_until(), which
 * turns the loop until a condition holds or ten seconds have passed.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "shell/plugins.hpp"

namespace fs = std::filesystem;
using namespace tarvane;
using namespace tarvane::shell;

namespace {

struct Answer {
  bool success;
  Json value;
};

// Drives the dialog plug-in as the page would, and the dialog as a user would,
// on the test display.
class DialogPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    add_dialog_plugin(plugins_, nullptr);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    dir_ = fs::temp_directory_path() / ("tarvane-dialog-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "existing.txt") << "kept";
  }
  void TearDown() override {
    // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void start(const std::string& operation, Json args) {
    // Cleared before the call, not after it: a refusal can arrive while the operation is still
    // being called, and an answer left from an earlier start() would end the next wait at once.
    answer_.reset();
    plugins_.at(operation)(args, nullptr, [this](bool success, Json value) {
      answer_ = Answer{success, std::move(value)};
    });
  }

  template <class Done>
  bool spin_until(Done done) {
    // The iteration does not block, so the deadline is looked at even when no event arrives. The
    // condition is tested once more at the end, and a false result means the time ran out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    return done();
  }

  GtkWidget* find_dialog() {
    GtkWidget* found = nullptr;
    // A dialog may appear only after some turns of the loop, and hidden choosers are passed over.
    // The list is freed but not the windows in it, which GTK owns. After a timeout the result is
    // null, so callers assert on it before use.
    spin_until([&] {
      GList* windows = gtk_window_list_toplevels();
      for (GList* item = windows; item != nullptr; item = item->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
          found = GTK_WIDGET(item->data);
        }
      }
      g_list_free(windows);
      return found != nullptr;
    });
    return found;
  }

  Answer finish(GtkWidget* dialog, int response) {
    gtk_dialog_response(GTK_DIALOG(dialog), response);
    EXPECT_TRUE(spin_until([&] { return answer_.has_value(); }));
    // When no answer came, a failed one stands in, so the test goes on to report its expectations
    // instead of throwing on an empty optional.
    return answer_.value_or(Answer{false, "no answer"});
  }

  PluginTable plugins_;
  fs::path dir_;
  std::optional<Answer> answer_;
};

}  // namespace

TEST_F(DialogPluginTest, OpenGivesThePathOrNullWhenCancelled) {
  start("dialog|open", {{"options", {{"title", "Feltöltés"}, {"defaultPath", (dir_ / "existing.txt").string()}}}});
  GtkWidget* dialog = find_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Feltöltés");
  // The chooser takes up its default path while the loop runs, so accepting at once could return
  // no file. GTK hands out a new string on each try, which is compared first and then freed.
  ASSERT_TRUE(spin_until([&] {
    char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    const bool ready = chosen != nullptr && dir_ / "existing.txt" == chosen;
    g_free(chosen);
    return ready;
  }));
  Answer chosen = finish(dialog, GTK_RESPONSE_ACCEPT);
  EXPECT_TRUE(chosen.success);
  EXPECT_EQ(chosen.value, Json((dir_ / "existing.txt").string()));

  start("dialog|open", {{"options", nullptr}});
  dialog = find_dialog();
  ASSERT_NE(dialog, nullptr);
  // Cancelling is not an error: the operation succeeds with null, which the page can tell from a
  // path.
  Answer cancelled = finish(dialog, GTK_RESPONSE_CANCEL);
  EXPECT_TRUE(cancelled.success);
  EXPECT_EQ(cancelled.value, Json(nullptr));
}

TEST_F(DialogPluginTest, SaveAsksBeforeReplacingAndGivesTheNewPath) {
  start("dialog|save", {{"options",
                         {{"defaultPath", (dir_ / "report.xlsx").string()},
                          {"filters", {{{"name", "XLSX"}, {"extensions", {"xlsx"}}}}}}}});
  GtkWidget* dialog = find_dialog();
  ASSERT_NE(dialog, nullptr);
  // The flag makes GTK itself ask before a file is replaced; report.xlsx does not exist yet, so
  // this first save goes through without the question.
  EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog)));
  char* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(name, "report.xlsx");
  g_free(name);
  ASSERT_TRUE(spin_until([&] {
    char* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    const bool ready = folder != nullptr && dir_ == folder;
    g_free(folder);
    return ready;
  }));
  Answer saved = finish(dialog, GTK_RESPONSE_ACCEPT);
  EXPECT_TRUE(saved.success);
  EXPECT_EQ(saved.value, Json((dir_ / "report.xlsx").string()));

  // Choosing a file that exists asks first; the answer comes only after it.
  start("dialog|save", {{"options", {{"defaultPath", (dir_ / "existing.txt").string()}}}});
  dialog = find_dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(spin_until([&] {
    char* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    const bool ready = folder != nullptr && dir_ == folder;
    g_free(folder);
    return ready;
  }));
  // The question runs its own loop inside the response; answer it from there.
  struct Asked {
    bool seen = false;
    bool answered_before = false;
    std::optional<Answer>* answer;
  } asked{false, false, &answer_};
  // Installed before the response is sent, because that call returns only after the question has
  // been answered. The timer looks every 50 ms until the question is visible.
  const guint watcher = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* asked = static_cast<Asked*>(data);
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* question = nullptr;
        for (GList* item = windows; item != nullptr; item = item->next) {
          if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            question = GTK_WIDGET(item->data);
          }
        }
        g_list_free(windows);
        if (question == nullptr) return G_SOURCE_CONTINUE;
        asked->seen = true;
        // Read before the question is answered, which is what shows that the plug-in held its
        // reply back until then.
        asked->answered_before = asked->answer->has_value();
        gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
        return G_SOURCE_REMOVE;
      },
      &asked);
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(spin_until([&] { return answer_.has_value(); }));
  // A timer that has answered the question has already removed itself, and GLib complains when a
  // source id that is gone is removed again.
  if (!asked.seen) g_source_remove(watcher);
  EXPECT_TRUE(asked.seen) << "no question before replacing";
  EXPECT_FALSE(asked.answered_before);
  EXPECT_EQ(answer_->value, Json((dir_ / "existing.txt").string()));
}

TEST_F(DialogPluginTest, MalformedOptionsAreRefusedWithoutADialog) {
  start("dialog|save", {{"options", {{"filters", "xlsx"}}}});
  // No loop is turned here: the refusal has to be there when start() returns, before a dialog
  // could be shown.
  ASSERT_TRUE(answer_.has_value());
  EXPECT_FALSE(answer_->success);
  EXPECT_EQ(answer_->value,
            Json("invalid args `options` for command `plugin:dialog|save`: `filters` must be an array"));
}
