/*
 * Serves folder listings, deletions, downloads, history limits and uploads from the shared model,
 * with one token store handed to both the download and the upload routes. A transfer takes two
 * requests: the first checks the model and issues a token, the second brings that token to a file
 * server path. Handlers reach the model only inside with_model; where both locks are held, the
 * model's is taken first and the token mutex inside it. An upload's parts gather in thread-local
 * variables before its handler runs, and the handler empties them first of all.
 */
#include "support/fake_seafile_contents.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <utility>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

// Kept as plain text beside the route pattern built from it, because segment_after cuts request
// paths by this string's length.
const std::string libraries_prefix = admin_api + "libraries/";
// The id segment cannot contain a slash. Handlers read it from the path again through
// library_id_of, not from the route's match.
const std::string library_route = literal(libraries_prefix) + "([^/]+)/";

// The file server speaks plain text.
void refuse_text(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text, "text/plain");
}

// "/", or the path with one leading and no trailing "/".
std::string normalised(std::string path) {
  // Only the ends of the path are touched, and the loop stops at one character so that the root
  // survives: "" and "//" both end as "/", and "Logos/" becomes "/Logos".
  if (path.empty() || path.front() != '/') path.insert(0, "/");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Expects a normalised path. "/Campaigns/old-poster.png" gives "/Campaigns"; for "/Logos" the last
// slash is at 0, and the root is returned instead of an empty string.
std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole string is the name.
std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The path segment after `prefix` (routes match the whole decoded path).
std::string segment_after(const httplib::Request& request, const std::string& prefix) {
  // The path must begin with `prefix`, which the matched route ensures, as only its length is used
  // here. When no slash follows, as after an upload token, find gives npos and the whole rest is
  // the segment.
  const std::string rest = request.path.substr(prefix.size());
  return rest.substr(0, rest.find('/'));
}

std::string library_id_of(const httplib::Request& request) { return segment_after(request, libraries_prefix); }

// As the server's size filter writes it, with a no-break space.
std::string size_text(std::uint64_t bytes) {
  const char* nbsp = "\xC2\xA0";
  // Units are decimal: 999 stays "999 bytes", while 184320 is divided once and becomes "184.3 KB".
  if (bytes < 1000) return std::to_string(bytes) + nbsp + (bytes == 1 ? "byte" : "bytes");
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // 2400000 enters as 2400 and leaves as 2.4 with unit 1, "MB". The bound of 3 keeps the index
  // inside `units`, so larger sizes stay in TB.
  while (value >= 1000 && unit < 3) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%s%s", value, nbsp, units[unit]);
  return text;
}

// The pointer leads into model.libraries: use it only inside the with_model call that supplied the
// model, and not after that list has changed. Null means no such id.
Model::Library* find_library(Model& model, const std::string& id) {
  auto found = std::find_if(model.libraries.begin(), model.libraries.end(), [&](const auto& l) { return l.id == id; });
  return found == model.libraries.end() ? nullptr : &*found;
}

// Takes the first library flagged as system, or null when the model has none, which callers answer
// as 404.
Model::Library* system_library(Model& model) {
  auto found = std::find_if(model.libraries.begin(), model.libraries.end(), [](const auto& l) { return l.system; });
  return found == model.libraries.end() ? nullptr : &*found;
}

// Dirents of all libraries share one flat list, so both the library and the full path must match.
// The path is compared exactly and has to be normalised by the caller.
Model::Dirent* find_dirent(Model& model, const std::string& repo_id, const std::string& path) {
  auto found = std::find_if(model.dirents.begin(), model.dirents.end(),
                            [&](const auto& d) { return d.repo_id == repo_id && d.path == path; });
  return found == model.dirents.end() ? nullptr : &*found;
}

bool folder_exists(Model& model, const std::string& repo_id, const std::string& folder) {
  // The root has no dirent of its own, so it counts as present in any library; callers look up the
  // library themselves.
  if (folder == "/") return true;
  const Model::Dirent* dirent = find_dirent(model, repo_id, folder);
  return dirent != nullptr && !dirent->is_file;
}

// Transfer tokens the server handed out: a download names one file, an
// upload one folder of the system library.
struct Tokens {
  // Guards both maps. The handlers share the store through a shared_ptr, since they run after
  // serve_library_contents has returned.
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, std::string>> downloads;  // token: library, path
  // An upload token is looked up but not removed, so one link takes several uploads, unlike a
  // download token.
  std::map<std::string, std::string> uploads;                            // token: folder
  std::atomic<int> issued{0};

  // Downloads and uploads draw on one counter, so a token never stands in both maps. The first is
  // "tok1a9f3c1", the next "tok2a9f3c1".
  std::string next() { return "tok" + std::to_string(++issued) + "a9f3c1"; }
};

// The upload in flight on this thread, as its parts arrive: the length of
// its file and its other parts' texts. The file's bytes are not kept.
thread_local std::uint64_t uploaded_bytes = 0;
// A part's text may arrive in pieces, so the sink appends to the entry of its name.
thread_local std::map<std::string, std::string> uploaded_texts;

void serve_dirents(FakeSeafile& server, ContentsServerOptions options) {
  server.route("GET", library_route + "dirents/",
               [&server, options](const httplib::Request& request, httplib::Response& response) {
                 const std::string id = library_id_of(request);
                 const std::string folder = normalised(request.get_param_value("parent_dir"));
                 server.with_model([&](Model& model) {
                   const Model::Library* library = find_library(model, id);
                   if (library == nullptr) return refuse(response, 404, "Library " + id + " not found.");
                   // Checked before the folder, so a library closed to browsing answers 403 even
                   // for a folder that does not exist. Encryption closes the system library too.
                   if (library->encrypted || (!options.pro && !library->system))
                     return refuse(response, 403, "Feature disabled.");
                   // A path that names a file is also answered as a missing folder.
                   if (!folder_exists(model, id, folder))
                     return refuse(response, 404, "Folder " + folder + " not found.");
                   Json folders = Json::array();
                   Json files = Json::array();
                   for (const Model::Dirent& dirent : model.dirents) {
                     // Keeps direct children only: a listing of "/Campaigns" has "old-poster.png",
                     // but not "brief.pdf", whose parent is "/Campaigns/Spring 2025".
                     if (dirent.repo_id != id || parent_of(dirent.path) != folder) continue;
                     Json row = {{"is_file", dirent.is_file},
                                 {"obj_name", name_of(dirent.path)},
                                 {"file_size", dirent.is_file ? size_text(dirent.size) : ""},
                                 {"last_update", "2025-02-03T10:20:00+01:00"},
                                 {"path", dirent.path}};
                     (dirent.is_file ? files : folders).push_back(std::move(row));
                   }
                   // Folders come before files, each group in the model's order.
                   for (auto& file : files) folders.push_back(std::move(file));
                   answer(response, 200,
                          {{"repo_id", id},
                           {"repo_name", library->name},
                           {"is_system_library", library->system},
                           {"dirent_list", folders}});
                 });
               });

  server.route("DELETE", library_route + "dirent/",
               [&server](const httplib::Request& request, httplib::Response& response) {
                 const std::string id = library_id_of(request);
                 const std::string path = normalised(request.get_param_value("path"));
                 server.with_model([&](Model& model) {
                   if (find_library(model, id) == nullptr)
                     return refuse(response, 404, "Library " + id + " not found.");
                   // A folder goes together with everything beneath it. The added slash keeps a
                   // deletion of "/Logos" from also taking a sibling such as "/Logos2".
                   std::erase_if(model.dirents, [&](const Model::Dirent& d) {
                     return d.repo_id == id && (d.path == path || d.path.starts_with(path + "/"));
                   });
                   succeed(response);
                 });
               });
}

void serve_downloads(FakeSeafile& server, std::shared_ptr<Tokens> tokens) {
  server.route(
      "GET", library_route + "dirent/",
      [&server, tokens](const httplib::Request& request, httplib::Response& response) {
        const std::string id = library_id_of(request);
        const std::string path = normalised(request.get_param_value("path"));
        server.with_model([&](Model& model) {
          if (find_library(model, id) == nullptr) return refuse(response, 404, "Library " + id + " not found.");
          const Model::Dirent* dirent = find_dirent(model, id, path);
          if (dirent == nullptr || !dirent->is_file) return refuse(response, 404, "File " + path + " not found.");
          // Without dl=1 the answer only describes the file, and no token is spent.
          if (request.get_param_value("dl") != "1") {
            return answer(response, 200, {{"obj_name", name_of(path)}, {"size", dirent->size}});
          }
          std::lock_guard guard(tokens->mutex);
          const std::string token = tokens->next();
          // The token stands for a library and a path, not for the file's size or content, so the
          // model is asked again when the download starts.
          tokens->downloads[token] = {id, path};
          answer(response, 200, {{"download_url", server.base_url() + "files/" + token + "/" + name_of(path)}});
        });
      });

  server.route("GET", literal("/files/") + "([^/]+)/.*",
               [&server, tokens](const httplib::Request& request, httplib::Response& response) {
                 // Copied out so that the token mutex is released before with_model. The link
                 // handler locks the model first and the tokens second; holding them here in the
                 // opposite order could deadlock.
                 std::pair<std::string, std::string> file;
                 {
                   std::lock_guard guard(tokens->mutex);
                   const auto found = tokens->downloads.find(segment_after(request, "/files/"));
                   if (found == tokens->downloads.end()) return refuse_text(response, 403, "Access token not found\n");
                   file = found->second;
                   // Makes the link good for one request. The entry is copied before this, as
                   // erasing it invalidates `found`.
                   tokens->downloads.erase(found);
                 }
                 // A file deleted after its link was issued is served with length 0, not refused.
                 const std::uint64_t size = server.with_model([&](Model& model) -> std::uint64_t {
                   const Model::Dirent* dirent = find_dirent(model, file.first, file.second);
                   return dirent == nullptr ? 0 : dirent->size;
                 });
                 response.set_content_provider(size, "application/octet-stream",
                                               [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                                 char chunk[65536];
                                                 // A call writes at most 65536 bytes, and httplib
                                                 // asks again from the next offset until the length
                                                 // is reached. Bytes depend on the absolute offset,
                                                 // so the chunk borders do not show in the content.
                                                 const std::size_t n = std::min(length, sizeof chunk);
                                                 for (std::size_t i = 0; i < n; ++i)
                                                   chunk[i] = fake_file_byte(offset + i);
                                                 return sink.write(chunk, n);
                                               });
               });
}

void serve_history(FakeSeafile& server) {
  // One handler serves both methods: a PUT stores its value and then falls through to the read
  // below, so it answers what was really kept.
  const auto handle = [&server](const httplib::Request& request, httplib::Response& response) {
    const std::string id = library_id_of(request);
    server.with_model([&](Model& model) {
      const Model::Library* library = find_library(model, id);
      if (library == nullptr) return refuse(response, 404, "Library " + id + " not found.");
      if (library->sub_folder) return refuse(response, 403, "Permission denied.");
      if (request.method == "PUT") {
        // Read as 64 bits so that the narrowing below can wrap: 4294967301 is kept as 5, and
        // 2147483648 as -2147483648.
        std::int64_t days = 0;
        try {
          // stoll throws on a missing, non-numeric or more than 64-bit value, and all three become
          // the 400 below.
          days = std::stoll(request.get_param_value("keep_days"));
        } catch (const std::exception&) {
          return refuse(response, 400, "keep_days invalid.");
        }
        // Kept as the server's 32-bit integer: larger counts wrap.
        model.history_limits[id] = static_cast<std::int32_t>(static_cast<std::uint32_t>(days));
      }
      const auto kept = model.history_limits.find(id);
      // A library without a stored limit answers -1.
      answer(response, 200, {{"keep_days", kept == model.history_limits.end() ? -1 : kept->second}});
    });
  };
  server.route("GET", library_route + "history-limit/", handle);
  server.route("PUT", library_route + "history-limit/", handle);
}

void serve_system_library(FakeSeafile& server, std::shared_ptr<Tokens> tokens) {
  server.route(
      "GET", literal(admin_api + "system-library/"), [&server](const httplib::Request&, httplib::Response& response) {
        server.with_model([&](Model& model) {
          const Model::Library* library = system_library(model);
          if (library == nullptr) return refuse(response, 404, "Library not found.");
          answer(response, 200, {{"id", library->id}, {"name", library->name}, {"description", "System library"}});
        });
      });

  server.route("GET", literal(admin_api + "system-library/upload-link/"),
               [&server, tokens](const httplib::Request& request, httplib::Response& response) {
                 const std::string folder = normalised(request.get_param_value("path"));
                 server.with_model([&](Model& model) {
                   const Model::Library* library = system_library(model);
                   // The null check must come first, as the folder check reads library->id.
                   if (library == nullptr || !folder_exists(model, library->id, folder)) {
                     return refuse(response, 404, "Folder " + folder + " not found.");
                   }
                   std::lock_guard guard(tokens->mutex);
                   const std::string token = tokens->next();
                   tokens->uploads[token] = folder;
                   answer(response, 200, {{"upload_link", server.base_url() + "upload-aj/" + token}});
                 });
               });

  // Called while the request body is being read, before the POST handler runs. File bytes are only
  // counted.
  server.set_part_sink([](const std::string& name, const char* data, std::size_t length) {
    if (name == "file")
      uploaded_bytes += length;
    else
      uploaded_texts[name].append(data, length);
  });
  server.route(
      "POST", literal("/upload-aj/") + "([^/]+)",
      [&server, tokens](const httplib::Request& request, httplib::Response& response) {
        // Both variables are taken before any refusal can return; otherwise a refused upload would
        // add its length and texts to the next one on this thread.
        const std::uint64_t size = std::exchange(uploaded_bytes, 0);
        const std::map<std::string, std::string> texts = std::exchange(uploaded_texts, {});
        std::string folder;
        {
          std::lock_guard guard(tokens->mutex);
          const auto found = tokens->uploads.find(segment_after(request, "/upload-aj/"));
          if (found == tokens->uploads.end()) return refuse_text(response, 403, "Access token not found\n");
          folder = found->second;
        }
        const auto parent = texts.find("parent_dir");
        // Supplies the file's name only; its length was counted by the part sink.
        const auto file = request.files.find("file");
        if (parent == texts.end() || file == request.files.end()) {
          return answer(response, 400, {{"error", "Invalid request.\n"}});
        }
        if (normalised(parent->second) != folder) return answer(response, 403, {{"error", "Permission denied."}});
        server.with_model([&](Model& model) {
          const std::string id = system_library(model)->id;
          // Empty for the root, so joining gives "/a.txt" and not "//a.txt".
          const std::string base = folder == "/" ? "" : folder;
          const std::string wanted = file->second.filename;
          const std::size_t dot = wanted.rfind('.');
          // Splits at the last dot: "a.tar.gz" has the stem "a.tar". A name without a dot, or with
          // its only dot in front such as ".profile", is all stem, and the number goes at its end.
          const std::string stem = dot == std::string::npos || dot == 0 ? wanted : wanted.substr(0, dot);
          const std::string extension = stem.size() == wanted.size() ? "" : wanted.substr(dot);
          std::string name = wanted;
          // Tries the wanted name first, then counts up to the first free one: with "a.txt" and "a
          // (1).txt" present, the upload is stored as "a (2).txt".
          for (int n = 1; find_dirent(model, id, base + "/" + name) != nullptr; ++n) {
            name = stem + " (" + std::to_string(n) + ")" + extension;
          }
          model.dirents.push_back(Model::Dirent{id, base + "/" + name, true, size});
          answer(response, 200,
                 Json::array({{{"name", name}, {"id", "0000000000000000000000000000000000000000"}, {"size", size}}}));
        });
      });
}

}  // namespace

// Repeats the alphabet: offsets 0 and 26 give "a", 25 gives "z". A test can therefore work out any
// expected byte from its position alone.
char fake_file_byte(std::uint64_t offset) { return static_cast<char>('a' + offset % 26); }

void serve_library_contents(FakeSeafile& server, ContentsServerOptions options) {
  auto tokens = std::make_shared<Tokens>();
  serve_dirents(server, options);
  serve_downloads(server, tokens);
  serve_history(server);
  serve_system_library(server, tokens);
}

void seed_library_contents(Model& model) {
  const auto add = [&model](const std::string& repo, std::string path, bool is_file, std::uint64_t size = 0) {
    model.dirents.push_back(Model::Dirent{repo, std::move(path), is_file, size});
  };
  const std::string marketing = "6f1c0a52-41d3-4b7e-9a10-000000000002";
  // Folders need dirents of their own, since folder_exists does not infer them from the files
  // beneath.
  add(marketing, "/Campaigns", false);
  add(marketing, "/Campaigns/Spring 2025", false);
  add(marketing, "/Campaigns/Spring 2025/brief.pdf", true, 184'320);
  add(marketing, "/Campaigns/Spring 2025/budget.xlsx", true, 52'100);
  add(marketing, "/Campaigns/old-poster.png", true, 2'400'000);
  add(marketing, "/Logos", false);
  add(marketing, "/Logos/logo.svg", true, 8'200);
  add(marketing, "/readme.txt", true, 1'200);
  const std::string system = "6f1c0a52-41d3-4b7e-9a10-000000000001";
  add(system, "/Welcome", false);
  add(system, "/Templates", false);
  add(system, "/Welcome/getting-started.pdf", true, 96'000);
  model.history_limits[marketing] = 30;
}

}  // namespace tarvane::test
