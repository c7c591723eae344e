#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "shell/page_rendering.hpp"
#include "shell/plugins.hpp"
#include "shell/updater_plugin.hpp"
#include "support/deep_json.hpp"
#include "support/fake_seafile.hpp"
#include "support/test_ca.hpp"
#include "updater/installer.hpp"
#include "updater/test_signer.hpp"
#include "updater/updater.hpp"

namespace tarvane::updater {
namespace {

namespace fs = std::filesystem;

constexpr const char* manifest_path = "/tarvane-admin/latest.json";

constexpr const char* package_path = "/releases/tarvane-admin-setup.exe";

class RecordingSink final : public ChannelSink {
 public:
  bool send(std::uint64_t, std::string json_message) override {
    std::lock_guard guard(mutex_);
    messages_.push_back(Json::parse(json_message));
    return true;
  }
  std::vector<Json> messages() {
    std::lock_guard guard(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<Json> messages_;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A release server on 127.0.0.1 serving one manifest and one package, and an
// installer that writes down how it was started.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestCa::shared().trust();
    work = fs::temp_directory_path() / ("tarvane-updater-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work);
    fs::create_directories(work);
    record = work / "installer-record";
    installer_environment = work / "installer-environment";
    home = work / "home";
    launched = work / "launched";
    // Large enough to arrive in several pieces. It writes down where it runs
    // and where its temporary files go, and leaves a launcher that writes
    // down how it was started, and its environment after that.
    package = "#!/bin/sh\ndir=$(dirname \"$0\")\nstat -c %a \"$dir\" > '" + record.string() +
              "'\nprintf '%s\\n' \"$dir\" \"$TMPDIR\" \"$PWD\" \"$@\" >> '" + record.string() + "'\nenv > '" +
              installer_environment.string() +
              "'\nmkdir -p \"$HOME/.local/bin\"\nprintf '#!/bin/sh\\nprintf \"%%s\\\\n\" \"$0\" \"$@\" > " +
              launched.string() + "\\nenv >> " + launched.string() + "\\n' > \"$HOME/.local/bin/tarvane-admin\"\n" +
              "chmod 700 \"$HOME/.local/bin/tarvane-admin\"\nexit 0\n#" + std::string(300'000, 'x') + "\n";
    serve_release("1.3.0", signer.signature_file_base64(package));
    server.route("GET", package_path, [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(package, "application/octet-stream");
    });
  }

  void TearDown() override { fs::remove_all(work); }

  void serve_release(const std::string& version, const std::string& signature, std::string url = std::string()) {
    if (url.empty()) url = server.base_url() + std::string(package_path).substr(1);
    manifest = Json{{"version", version}, {"notes", "Fixes"},       {"pub_date", "2026-12-01T10:00:00Z"},
                    {"url", url},         {"signature", signature}, {"notes_i18n", {{"hu", "Javítások"}}}};
    server.reply("GET", manifest_path, 200, manifest.dump());
  }

  // The installer's environment is the scratch user's unless given.
  std::shared_ptr<Updater> make_updater(std::string current_version = "1.2.0",
                                        std::optional<Environment> environment = std::nullopt) {
    auto made = Updater::create({.endpoint = server.base_url() + std::string(manifest_path).substr(1),
                                 .public_key = signer.public_key_file_base64(),
                                 .installer_args = {"/VERYSILENT", "/NORESTART"},
                                 .installer_environment = environment.value_or(Environment{"HOME=" + home.string()}),
                                 .current_version = std::move(current_version)});
    EXPECT_TRUE(made) << (made ? "" : made.error().message());
    return *made;
  }

  test::FakeSeafile server;
  test::TestSigner signer;
  fs::path work;
  fs::path record;
  fs::path installer_environment;
  fs::path home;
  fs::path launched;
  std::string package;
  Json manifest;
};

TEST_F(UpdaterTest, OffersOnlyANewerVersion) {
  struct Case {
    std::string current;
    std::string offered;
    bool newer;
  };
  const Case cases[] = {
      {"1.2.0", "1.3.0", true},
      {"1.2.0", "1.2.0", false},
      {"1.2.0", "1.1.9", false},
      {"1.2.0", "1.3.0-beta.1", true},
      {"1.2.0", "1.2.0-rc.1", false},
      {"1.3.0-beta.1", "1.3.0", true},
      {"1.3.0-beta.2", "1.3.0-beta.10", true},
      {"1.2.0", "1.2.0+rebuild.2", false},
  };
  for (const Case& release : cases) {
    serve_release(release.offered, "unused");
    auto found = make_updater(release.current)->check();
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(!found->is_null(), release.newer) << release.current << " → " << release.offered;
  }
}

TEST_F(UpdaterTest, GivesTheHandleWithTheWholeManifest) {
  auto found = make_updater()->check();
  ASSERT_TRUE(found);
  EXPECT_TRUE((*found)["rid"].is_number_unsigned());
  EXPECT_EQ((*found)["currentVersion"], "1.2.0");
  EXPECT_EQ((*found)["version"], "1.3.0");
  EXPECT_EQ((*found)["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ((*found)["body"], "Fixes");
  EXPECT_EQ((*found)["rawJson"], manifest);
}

TEST_F(UpdaterTest, ReadsNoContentAsNoUpdateAndOtherAnswersAsFailures) {
  server.reply("GET", manifest_path, 204, "");
  auto none = make_updater()->check();
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->is_null());

  server.reply("GET", manifest_path, 500, "{}");
  auto failed = make_updater()->check();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), ErrorCode::unexpectedResponse);

  server.reply("GET", manifest_path, 200, R"({"version":"one","url":"https://x/","signature":"s"})");
  EXPECT_FALSE(make_updater()->check());

  // A manifest nested far too deep (yet within the size limit) fails the
  // check as one that is not JSON.
  for (const std::string& body :
       {std::string("not json"), R"({"notes":)" + test::nested_arrays(20'000) + R"(,"version":"1.3.0"})"}) {
    server.reply("GET", manifest_path, 200, body);
    auto unread = make_updater()->check();
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.error().kind(), ErrorCode::internalError);
    EXPECT_EQ(unread.error().detail(), "a kiadási leírás nem JSON");
  }
}

TEST_F(UpdaterTest, SendsStartedProgressAndFinishedInOrder) {
  auto updater = make_updater();
  const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
  auto sink = std::make_shared<RecordingSink>();
  auto downloaded = updater->download(rid, Channel(sink, 5));
  ASSERT_TRUE(downloaded) << downloaded.error().message();

  const auto messages = sink->messages();
  ASSERT_GE(messages.size(), 4u);  // Started, several pieces, Finished
  EXPECT_EQ(messages.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
  EXPECT_EQ(messages.back(), (Json{{"event", "Finished"}}));
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
    ASSERT_EQ(messages[i]["event"], "Progress");
    received += messages[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package.size());
}

TEST_F(UpdaterTest, FailsADownloadThatBreaksOffOrIsRefused) {
  auto updater = make_updater();
  const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
  server.add_fault("GET", package_path, {.status = 200, .body = package.substr(0, 1000), .cut_off = true});
  auto cut = updater->download(rid, Channel(std::make_shared<RecordingSink>(), 1));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind(), ErrorCode::network);
  EXPECT_NE(cut.error().message().find("error reading the response body"), std::string::npos) << cut.error().message();

  server.clear_faults();
  server.add_fault("GET", package_path, {.status = 404, .body = "<html>gone</html>"});
  auto sink = std::make_shared<RecordingSink>();
  auto missing = updater->download(rid, Channel(sink, 1));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), ErrorCode::unexpectedResponse);
  for (const Json& message : sink->messages()) EXPECT_NE(message["event"], "Progress");
}

TEST_F(UpdaterTest, RefusesAPackageAddressWithoutHttps) {
  serve_release("1.3.0", signer.signature_file_base64(package),
                "http://127.0.0.1:" + std::to_string(server.port()) + package_path);
  auto updater = make_updater();
  const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
  server.clear_requests();
  auto sink = std::make_shared<RecordingSink>();
  auto downloaded = updater->download(rid, Channel(sink, 1));
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(downloaded.error().kind(), ErrorCode::insecureUrl);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(sink->messages().empty());
}

TEST_F(UpdaterTest, NeverStartsTheInstallerOfAPackageWhoseSignatureFails) {
  std::string tampered = package;
  tampered[tampered.size() - 2] = 'y';
  const std::map<std::string, std::string> faults = {
      {"tampered package", signer.signature_file_base64(tampered)},
      {"wrong key id", signer.signature_file_base64(package, {.foreign_key_id = true})},
      {"bad trusted-comment signature", signer.signature_file_base64(package, {.spoiled_global_signature = true})},
      {"another key", test::TestSigner().signature_file_base64(package)},
  };
  for (const auto& [name, signature] : faults) {
    serve_release("1.3.0", signature);
    auto updater = make_updater();
    const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
    auto downloaded = updater->download(rid, Channel(std::make_shared<RecordingSink>(), 1));
    ASSERT_FALSE(downloaded) << name;
    EXPECT_NE(downloaded.error().message().find("aláírása érvénytelen"), std::string::npos) << name;
    // No package number was handed out; none the page could guess installs.
    for (std::uint64_t guess = 0; guess <= rid + 2; ++guess) EXPECT_FALSE(updater->install(rid, guess)) << name;
    EXPECT_FALSE(fs::exists(record)) << name;
  }
}

// A package signed for another version, an older one above all, served
// under the number offered: refused after the download, never run.
TEST_F(UpdaterTest, RefusesAPackageWhoseSignatureNamesAnotherVersion) {
  const std::string comments[] = {
      "tarvane-admin 1.2.0",                                        // the running version again
      "tarvane-admin 1.1.0",                                        // an older one
      "tarvane-admin 1.3.0-rc.1",                                   // almost the one offered
      "other-program 1.3.0",                                        // another product's
      "timestamp:1765800000\tfile:tarvane-admin-1.3.0-x86_64.run",  // no version at all
  };
  for (const std::string& comment : comments) {
    serve_release("1.3.0", signer.signature_file_base64(package, {.trusted_comment = comment}));
    auto updater = make_updater();
    const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
    auto downloaded = updater->download(rid, Channel(std::make_shared<RecordingSink>(), 1));
    ASSERT_FALSE(downloaded) << comment;
    EXPECT_EQ(downloaded.error().detail(), "a frissítőcsomag nem a felkínált verzió: az aláírása szerint „" + comment +
                                               "”, a kiadási leírás szerint „tarvane-admin 1.3.0”");
    for (std::uint64_t guess = 0; guess <= rid + 2; ++guess) EXPECT_FALSE(updater->install(rid, guess)) << comment;
    EXPECT_FALSE(fs::exists(record)) << comment;
  }
}

// The update folders in the user's cache.
std::vector<fs::path> update_folders(const fs::path& home) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(home / ".cache/tarvane-admin", error)) found.push_back(entry.path());
  return found;
}

// An endless reply is cut off at the limit: a manifest as it comes, and a
// package at once when its declared length is past the limit (one that
// declares none is cut off as it comes in the end-to-end update suite).
// Nothing of it stays on the disk.
TEST_F(UpdaterTest, StopsAManifestOrAPackagePastItsLimit) {
  const auto endless = [](std::optional<std::size_t> declared) {
    return [declared](const httplib::Request&, httplib::Response& response) {
      const auto piece = std::make_shared<std::string>(64 * 1024, ' ');
      const auto provide = [piece](std::size_t, httplib::DataSink& sink) {
        return sink.write(piece->data(), piece->size());
      };
      if (declared) {
        response.set_content_provider(
            *declared, "application/octet-stream",
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provide(offset, sink); });
      } else {
        response.set_chunked_content_provider("application/octet-stream", provide);
      }
    };
  };
  server.route("GET", manifest_path, endless(std::nullopt));
  auto unread = make_updater()->check();
  ASSERT_FALSE(unread);
  EXPECT_EQ(unread.error().detail(), "a kiadási leírás túl nagy: több mint 65536 bájt");

  serve_release("1.3.0", signer.signature_file_base64(package));
  server.route("GET", package_path, endless(package_limit + 1));
  auto updater = make_updater();
  const auto rid = (*updater->check())["rid"].get<std::uint64_t>();
  auto sink = std::make_shared<RecordingSink>();
  auto refused = updater->download(rid, Channel(sink, 1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().detail(), "a frissítőcsomag túl nagy: több mint 256 MiB");
  for (const Json& message : sink->messages()) EXPECT_NE(message["event"], "Progress");
  EXPECT_EQ(update_folders(home), std::vector<fs::path>());
}

// Gone or ended: a process nobody has reaped yet has ended too.
bool running(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z';
}

// A killed process takes a moment to end; one still there after seconds was not killed.
bool ends(pid_t pid) {
  for (int tries = 0; tries < 1000 && running(pid); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !running(pid);
}

// A folder a run that ended before its clean-up left goes at the next update once it is a day
// old; a younger one, maybe another running copy's download, stays.
TEST_F(UpdaterTest, RemovesTheUpdateFoldersOfARunThatEndedEarly) {
  const fs::path root = home / ".cache/tarvane-admin";
  fs::create_directories(root / "update-stale1");
  fs::create_directories(root / "update-recent");
  fs::last_write_time(root / "update-stale1", fs::file_time_type::clock::now() - std::chrono::hours(25));
  auto folder = UpdateFolder::create({"HOME=" + home.string()});
  ASSERT_TRUE(folder) << folder.error().message();
  EXPECT_FALSE(fs::exists(root / "update-stale1"));
  EXPECT_TRUE(fs::exists(root / "update-recent"));
  EXPECT_TRUE(fs::exists((*folder)->path()));
}

// A scratch update folder holding `script` as its package.
std::shared_ptr<UpdateFolder> folder_with(const std::string& script, const fs::path& home) {
  auto folder = UpdateFolder::create({"HOME=" + home.string()});
  EXPECT_TRUE(folder) << (folder ? "" : folder.error().message());
  auto file = PackageWriter::open(**folder);
  EXPECT_TRUE(file && file->write(script) && file->finish());
  return *folder;
}

// How an installer ends is what the install reports: its exit status with
// the last line of its error output, a full disk in the updater's own words,
// its own exit even when a process it left holds its error output, and a
// stop once it runs past the limit, with what it started. The folder and
// whatever was unpacked into it go afterwards.
TEST_F(UpdaterTest, ReportsHowTheInstallerEnded) {
  const fs::path stray = work / "stray-pid";
  struct Case {
    std::string name;
    std::string script;
    std::string failure;  // the end of the failure's message; empty: succeeds
  };
  const Case cases[] = {
      {"fails", "echo first >&2\necho 'missing libraries: libfoo.so.1' >&2\nexit 3",
       "a telepítő kilépési kódja 3: missing libraries: libfoo.so.1"},
      {"disk full", "mkdir \"$TMPDIR/selfgz1\"\necho 'Not enough space left' >&2\nexit 28",
       "nincs elég szabad hely a lemezen a frissítéshez: Not enough space left"},
      {"leaves its error output held", "sleep 300 >&2 &\necho $! > '" + stray.string() + "'\nexit 0", ""},
      {"runs past the limit", "sleep 300 &\necho $! > '" + stray.string() + "'\nwait",
       "a telepítő 1 másodperc alatt sem végzett, leállítva"},
  };
  for (const Case& c : cases) {
    const auto folder = folder_with("#!/bin/sh\n" + c.script + "\n", home);
    const std::string path = folder->path();
    auto ran = run_installer(*folder, {}, {"HOME=" + home.string()}, std::chrono::seconds(1));
    if (c.failure.empty()) {
      EXPECT_TRUE(ran) << c.name << ": " << ran.error().message();
    } else {
      ASSERT_FALSE(ran) << c.name;
      const std::string message = ran.error().message();
      EXPECT_NE(message.find(c.failure), std::string::npos) << c.name << ": " << message;
    }
    if (fs::exists(stray)) {
      const pid_t pid = std::stoi(read_file(stray));
      // What an installer stuck past the limit started is stopped with it.
      if (c.name == "runs past the limit") {
        EXPECT_TRUE(ends(pid)) << "a process it started still runs";
      }
      ::kill(pid, SIGKILL);
      fs::remove(stray);
    }
  }
  EXPECT_EQ(update_folders(home), std::vector<fs::path>());
}

std::pair<bool, Json> call(const std::vector<std::pair<std::string, UpdaterOperation>>& operations,
                           std::string_view name, Json args, std::shared_ptr<ChannelSink> channels) {
  for (const auto& [operation_name, operation] : operations) {
    if (operation_name != name) continue;
    std::promise<std::pair<bool, Json>> replied;
    operation(args, std::move(channels), [&replied](bool success, Json value) {
      replied.set_value({success, std::move(value)});
    });
    return replied.get_future().get();
  }
  ADD_FAILURE() << "no operation " << name;
  return {false, Json()};
}

// As the page drives it: check, download with progress, install, restart.
TEST_F(UpdaterTest, UpdatesEndToEndThroughThePluginOperations) {
  // A TMPDIR of the user's own is not where the package unpacks.
  const auto operations =
      updater_operations(make_updater("1.2.0", Environment{"HOME=" + home.string(), "TMPDIR=/tmp"}));
  auto sink = std::make_shared<RecordingSink>();

  auto [checked, handle] = call(operations, "updater|check", Json::object(), sink);
  ASSERT_TRUE(checked) << handle.dump();
  ASSERT_EQ(handle["version"], "1.3.0");

  auto refused = call(operations, "updater|download", {{"rid", handle["rid"]}}, sink);
  EXPECT_FALSE(refused.first);
  EXPECT_EQ(refused.second,
            "invalid args `onEvent` for command `plugin:updater|download`: command plugin:updater|download missing "
            "required key onEvent");

  auto [downloaded, bytes_rid] =
      call(operations, "updater|download", {{"onEvent", "__CHANNEL__:9"}, {"rid", handle["rid"]}}, sink);
  ASSERT_TRUE(downloaded) << bytes_rid.dump();
  const auto messages = sink->messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front()["event"], "Started");
  EXPECT_EQ(messages[1]["event"], "Progress");
  EXPECT_FALSE(fs::exists(record));

  auto [installed, nothing] =
      call(operations, "updater|install", {{"updateRid", handle["rid"]}, {"bytesRid", bytes_rid}}, sink);
  ASSERT_TRUE(installed) << nothing.dump();
  EXPECT_TRUE(nothing.is_null());
  // Started from a fresh folder in the user's cache that only this user may
  // enter, its temporary files and working folder there too, with the two
  // arguments; the folder is gone afterwards.
  std::istringstream lines(read_file(record));
  std::string mode, folder, temporary, working, first, second;
  lines >> mode >> folder >> temporary >> working >> first >> second;
  EXPECT_EQ(mode, "700");
  EXPECT_TRUE(folder.starts_with((home / ".cache/tarvane-admin/update-").string())) << folder;
  EXPECT_EQ(temporary, folder);
  EXPECT_EQ(working, folder);
  EXPECT_EQ(first + " " + second, "/VERYSILENT /NORESTART");
  EXPECT_FALSE(fs::exists(folder));
  // Each request says which program and version asks.
  ASSERT_GE(server.requests().size(), 2u);
  for (const auto& request : server.requests()) EXPECT_EQ(request.header("User-Agent"), "tarvane-admin/1.2.0");

  // After an install the restart starts the program that was installed, not
  // the file this process runs.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    (void)restart_program({"tarvane-admin", "--automation"}, {"HOME=" + home.string(), "LANG=C.UTF-8"});
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // A script started as a program sees its own path as $0.
  const std::string started = read_file(launched);
  EXPECT_TRUE(started.starts_with((home / ".local/bin/tarvane-admin").string() + "\n--automation\n")) << started;
  EXPECT_NE(started.find("\nLANG=C.UTF-8\n"), std::string::npos) << started;
}

// The lines of an environment written one variable a line that name one of
// `names`, in their order.
std::vector<std::string> variables_named(const std::string& written, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    for (const std::string& name : names) {
      if (line.starts_with(name + "=")) found.push_back(line);
    }
  }
  std::ranges::sort(found);
  return found;
}

// The window sets variables for its web processes once the program has
// started, and GTK takes the desktop's launch tokens out of the environment;
// the installer and a restart get the environment from before, without the
// tokens of a launch that has ended, so a restarted program takes neither
// for the user's own.
TEST_F(UpdaterTest, TheInstallerAndARestartGetTheEnvironmentTheProgramStartedWith) {
  const std::vector<std::string> names = {"JSC_thresholdForOptimizeAfterWarmUp", "WEBKIT_DISABLE_DMABUF_RENDERER",
                                          "WEBKIT_SKIA_ENABLE_CPU_RENDERING"};
  const std::vector<std::string> launch_tokens = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};
  // Set only while the start is remembered: present in an environment shows it is that one.
  constexpr const char* start_mark = "TARVANE_TEST_START_MARK";
  const std::string users_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  struct Case {
    std::optional<std::string> users_value;  // of every variable, when the user set them
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {std::nullopt, {}},
      {"7",
       {"JSC_thresholdForOptimizeAfterWarmUp=7", "WEBKIT_DISABLE_DMABUF_RENDERER=7",
        "WEBKIT_SKIA_ENABLE_CPU_RENDERING=7"}},
  };
  for (const Case& c : cases) {
    const std::string label = c.users_value.value_or("unset");
    for (const std::string& name : names) {
      if (c.users_value) {
        ::setenv(name.c_str(), c.users_value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ::setenv(start_mark, "1", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("DESKTOP_STARTUP_ID", "launcher-1234_TIME5678", 1);
    ::setenv("XDG_ACTIVATION_TOKEN", "activation-token", 1);
    char program[] = "test_updater";
    char* argv[] = {program, nullptr};
    shell::remember_start(1, argv);
    ::unsetenv(start_mark);
    ::setenv("HOME", users_home.c_str(), 1);
    shell::choose_page_rendering(false);
    ASSERT_NE(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), nullptr);
    ASSERT_NE(std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), nullptr);

    const auto operations = updater_operations(make_updater("1.2.0", shell::start_environment()));
    auto sink = std::make_shared<RecordingSink>();
    auto [checked, handle] = call(operations, "updater|check", Json::object(), sink);
    ASSERT_TRUE(checked) << handle.dump();
    auto [downloaded, bytes_rid] =
        call(operations, "updater|download", {{"onEvent", "__CHANNEL__:1"}, {"rid", handle["rid"]}}, sink);
    ASSERT_TRUE(downloaded) << bytes_rid.dump();
    auto [installed, nothing] =
        call(operations, "updater|install", {{"updateRid", handle["rid"]}, {"bytesRid", bytes_rid}}, sink);
    ASSERT_TRUE(installed) << nothing.dump();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      (void)restart_program({"tarvane-admin"}, shell::start_environment());
      ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << label;
    for (const fs::path& written : {installer_environment, launched}) {
      const std::string environment = read_file(written);
      EXPECT_EQ(variables_named(environment, {start_mark}), std::vector<std::string>{std::string(start_mark) + "=1"})
          << label << written;
      EXPECT_EQ(variables_named(environment, names), c.expected) << label << written;
      EXPECT_EQ(variables_named(environment, launch_tokens), std::vector<std::string>()) << label << written;
    }
    fs::remove(launched);
  }
  for (const std::string& name : names) ::unsetenv(name.c_str());
  for (const std::string& name : launch_tokens) ::unsetenv(name.c_str());
}

}  // namespace
}  // namespace tarvane::updater
