/*
 * Answers a client's HTTPS requests as a DSM file server would, from an in-memory map of full
 * paths to nodes. The constructor binds the routes: a login adds a session id to model_, the query
 * route tells where the List calls live, and other paths under /webapi go to serve_entry(), which
 * checks the session, picks the operation by api and method and reads or changes the map. A move
 * waits in tasks_ between its start and its status calls. The handlers, the upload sink, add() and
 * node() hold model_mutex_, because tests and server threads share the model.
 */
#include "support/fake_dsm.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarvane::test {
namespace {

using nlohmann::ordered_json;

void answer(httplib::Response& response, const ordered_json& body) {
  // Refusals pass through here too, so a failed API call still has HTTP status 200 and differs
  // only in the body's success member.
  response.status = 200;
  response.set_content(body.dump(), "application/json");
}

void succeed(httplib::Response& response, ordered_json data = nullptr) {
  ordered_json body = {{"success", true}};
  // Without data the member is left out altogether rather than sent as null.
  if (!data.is_null()) body = {{"data", std::move(data)}, {"success", true}};
  answer(response, body);
}

// The outer code is for the whole operation and the inner one for a single path: 1200 with 408 and
// /a/b gives {"error":{"code":1200,"errors":[{"code":408,"path":"/a/b"}]},"success":false}.
void refuse(httplib::Response& response, int code, std::optional<int> inner = std::nullopt, std::string path = "") {
  ordered_json error = {{"code", code}};
  if (inner) error["errors"] = ordered_json::array({{{"code", *inner}, {"path", path}}});
  answer(response, {{"error", error}, {"success", false}});
}

// A parameter sent as JSON text; none when absent or not JSON.
std::optional<ordered_json> json_param(const httplib::Request& request, const std::string& key) {
  if (!request.has_param(key)) return std::nullopt;
  // Parsing without exceptions marks bad text as discarded. A bare word is not JSON and a quoted
  // one is, so a client that leaves out the quotes is treated as not having sent the parameter.
  ordered_json value = ordered_json::parse(request.get_param_value(key), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::vector<std::string> text_list(const std::optional<ordered_json>& value) {
  std::vector<std::string> texts;
  // Anything but an array gives an empty list, so a lone string that is not wrapped in one fails
  // the callers' check for exactly one path.
  if (!value || !value->is_array()) return texts;
  for (const auto& item : *value) {
    if (item.is_string()) texts.push_back(item.get<std::string>());
  }
  return texts;
}

std::string parent_of(const std::string& path) {
  const auto slash = path.rfind('/');
  // Gives /a for /a/b, and / for /a, where cutting at the slash would leave nothing.
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::uint64_t size_of(const DsmModel::Node& node) {
  // A generated size stands for a large file whose bytes are never stored, and it wins over the
  // content.
  return node.generated_size ? *node.generated_size : node.content.size();
}

// The node and everything under it move to another full path.
void move_tree(std::map<std::string, DsmModel::Node>& nodes, const std::string& from, const std::string& to) {
  std::vector<std::pair<std::string, DsmModel::Node>> moved;
  for (auto it = nodes.begin(); it != nodes.end();) {
    // The added slash keeps neighbours out: moving /s/a takes /s/a/x along but not /s/ab.
    if (it->first == from || it->first.starts_with(from + "/")) {
      // Moved nodes wait in a list and go back after the loop, so the walk cannot meet them again
      // under their new paths. From /s/a to /s/b, the entry /s/a/x keeps its tail /x and becomes
      // /s/b/x.
      moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
      it = nodes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [path, node] : moved) nodes[path] = std::move(node);
}

// The entries point into the node map, so the caller has to hold the model's lock until the page
// is built.
ordered_json listing_page(std::vector<std::pair<std::string, const DsmModel::Node*>> entries,
                          const httplib::Request& request, bool shares) {
  const std::string sort_by = json_param(request, "sort_by").value_or("name").get<std::string>();
  const bool descending = json_param(request, "sort_direction").value_or("asc") == "desc";
  // Entries arrive in path order and the stable sort keeps that order for equal sizes or times;
  // descending order reverses the whole list, ties included.
  std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
    if (sort_by == "size") return size_of(*a.second) < size_of(*b.second);
    if (sort_by == "mtime") return a.second->mtime < b.second->mtime;
    return name_of(a.first) < name_of(b.first);
  });
  if (descending) std::reverse(entries.begin(), entries.end());
  const std::size_t offset =
      std::stoul(request.get_param_value("offset").empty() ? "0" : request.get_param_value("offset"));
  const std::size_t limit =
      std::stoul(request.get_param_value("limit").empty() ? "0" : request.get_param_value("limit"));
  const auto additional = text_list(json_param(request, "additional"));
  const bool with_size = std::ranges::find(additional, "size") != additional.end();
  const bool with_time = std::ranges::find(additional, "time") != additional.end();
  ordered_json items = ordered_json::array();
  // A limit of 0 means no limit, and an offset past the end gives an empty page. With 5 entries,
  // offset 2 and limit 2 the items are numbers 2 and 3, while total still says 5.
  for (std::size_t i = offset; i < entries.size() && (limit == 0 || i < offset + limit); ++i) {
    const auto& [path, node] = entries[i];
    ordered_json item = {{"name", name_of(path)}, {"path", path}};
    if (!shares) item["isdir"] = node->is_dir;
    ordered_json extra = ordered_json::object();
    if (with_size) extra["size"] = node->is_dir ? 4096 : size_of(*node);
    if (with_time) extra["time"] = {{"atime", node->mtime}, {"ctime", node->mtime}, {"mtime", node->mtime}};
    if (!extra.empty()) item["additional"] = extra;
    items.push_back(item);
  }
  return {{shares ? "shares" : "files", items}, {"offset", offset}, {"total", entries.size()}};
}

}  // namespace

FakeDsm::FakeDsm(CertificateKind kind) : FakeHttpsServer(kind) {
  route("POST", "/webapi/auth\\.cgi",
        [this](const httplib::Request& request, httplib::Response& response) { serve_auth(request, response); });
  route("GET", "/webapi/query\\.cgi", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard guard(model_mutex_);
    ordered_json data = ordered_json::object();
    data["SYNO.API.Auth"] = {{"maxVersion", 7}, {"minVersion", 1}, {"path", "entry.cgi"}};
    // When no path is set the List entry is missing from the reply, which lets a test see how a
    // client copes with an API that is not announced.
    if (model_.discovery_path) {
      data["SYNO.FileStation.List"] = {{"maxVersion", 2}, {"minVersion", 1}, {"path", *model_.discovery_path}};
    }
    succeed(response, data);
  });
  for (const char* method : {"GET", "POST"}) {
    // The lookahead keeps login and query out of this route; the rest of /webapi is taken, so a
    // discovery path under it also reaches serve_entry().
    route(method, "/webapi/(?!auth\\.cgi|query\\.cgi).*",
          [this](const httplib::Request& request, httplib::Response& response) { serve_entry(request, response); });
  }
  set_part_sink([this](const std::string& name, const char*, std::size_t length) {
    // Counts the bytes of the file part as they pass, so the amount uploaded is known even when
    // the content is not kept.
    if (name != "file") return;
    std::lock_guard guard(model_mutex_);
    model_.uploaded_bytes += length;
  });
}

void FakeDsm::add(const std::vector<std::string>& paths) {
  std::lock_guard guard(model_mutex_);
  for (const std::string& path : paths) {
    // A trailing slash marks a folder and is dropped from the key: /share/docs/ is stored as
    // /share/docs. Parents are not added, so a test that uploads or creates inside a folder has to
    // list that folder too.
    if (path.ends_with('/')) {
      model_.nodes[path.substr(0, path.size() - 1)] = DsmModel::Node{.is_dir = true};
    } else {
      model_.nodes[path] = DsmModel::Node{.content = "content of " + name_of(path)};
    }
  }
}

std::optional<DsmModel::Node> FakeDsm::node(const std::string& path) {
  std::lock_guard guard(model_mutex_);
  auto found = model_.nodes.find(path);
  if (found == model_.nodes.end()) return std::nullopt;
  // A copy is returned, so the test can examine it after the lock is released while the server
  // goes on changing the model.
  return found->second;
}

void FakeDsm::serve_auth(const httplib::Request& request, httplib::Response& response) {
  std::lock_guard guard(model_mutex_);
  // The name and password are checked before the one-time code, so a wrong password gets 400 even
  // when a code is also missing.
  if (request.get_param_value("account") != model_.account || request.get_param_value("passwd") != model_.password) {
    return refuse(response, 400);
  }
  if (model_.otp) {
    // A missing code and a wrong one are answered differently: the first gets 403 with the kind of
    // code wanted, the second a plain 404.
    if (!request.has_param("otp_code")) {
      return answer(response,
                    {{"error", {{"code", 403}, {"errors", {{"token", "t0k3n"}, {"types", {{{"type", "otp"}}}}}}}},
                     {"success", false}});
    }
    if (request.get_param_value("otp_code") != *model_.otp) return refuse(response, 404);
  }
  // The ampersand is there on purpose: a client that puts the id into a query string without
  // encoding it sends only the part before it, and the session look-up then fails.
  const std::string sid = "sid-" + std::to_string(model_.sids.size() + 1) + "-x&y";
  model_.sids.push_back(sid);
  succeed(response, {{"did", "device"}, {"sid", sid}});
}

void FakeDsm::serve_entry(const httplib::Request& request, httplib::Response& response) {
  const bool multipart = request.is_multipart_form_data();
  const auto field = [&](const std::string& name) {
    // A multipart request carries its fields as parts, not parameters, so the same name has to be
    // looked up in a different place.
    if (!multipart) return request.get_param_value(name);
    auto part = request.files.find(name);
    return part == request.files.end() ? std::string() : part->second.content;
  };
  const std::string api = field("api");
  const std::string method = field("method");
  std::lock_guard guard(model_mutex_);
  // Counts down on each call that gets here: a first number of 3 lets two calls through and
  // refuses the third with the second number. It is then cleared, so a retry can succeed.
  if (model_.expire_on_call && --model_.expire_on_call->first == 0) {
    const int code = model_.expire_on_call->second;
    model_.expire_on_call.reset();
    return refuse(response, code);
  }
  // Read from the parameters even for a multipart request, so an upload has to carry its session
  // id in the query string.
  if (std::ranges::find(model_.sids, request.get_param_value("_sid")) == model_.sids.end())
    return refuse(response, 119);
  auto& nodes = model_.nodes;
  const auto exists = [&](const std::string& path) { return nodes.contains(path); };

  if (api == "SYNO.FileStation.List" && method == "list_share") {
    std::vector<std::pair<std::string, const DsmModel::Node*>> shares;
    for (const auto& [path, node] : nodes) {
      // A share is a folder directly under the root: /photos has no slash after the first
      // character, /photos/a has one.
      if (node.is_dir && path.find('/', 1) == std::string::npos) shares.emplace_back(path, &node);
    }
    return succeed(response, listing_page(std::move(shares), request, true));
  }
  if (api == "SYNO.FileStation.List" && method == "list") {
    const auto folder = json_param(request, "folder_path");
    if (!folder || !folder->is_string()) return refuse(response, 101);
    const std::string path = folder->get<std::string>();
    // Existence is tested first because indexing the map with an unknown path would add a node.
    if (!exists(path) || !nodes[path].is_dir) return refuse(response, 408);
    std::vector<std::pair<std::string, const DsmModel::Node*>> files;
    for (const auto& [child, node] : nodes) {
      // Only direct children are listed; the parent of /s/a/x is /s/a, so it does not show in /s.
      if (parent_of(child) == path) files.emplace_back(child, &node);
    }
    return succeed(response, listing_page(std::move(files), request, false));
  }
  if (api == "SYNO.FileStation.Delete" && method == "delete") {
    // All paths are checked before one is erased, so a request with an unknown path deletes
    // nothing.
    for (const std::string& path : text_list(json_param(request, "path"))) {
      if (!exists(path)) return refuse(response, 900, 408, path);
    }
    for (const std::string& path : text_list(json_param(request, "path"))) {
      // A folder goes with everything below it. If a child is listed after its folder, its turn
      // finds nothing left and does no harm.
      std::erase_if(nodes,
                    [&](const auto& entry) { return entry.first == path || entry.first.starts_with(path + "/"); });
    }
    return succeed(response);
  }
  if (api == "SYNO.FileStation.Rename" && method == "rename") {
    const auto paths = text_list(json_param(request, "path"));
    const auto names = text_list(json_param(request, "name"));
    if (paths.size() != 1 || names.size() != 1) return refuse(response, 101);
    if (!exists(paths[0])) return refuse(response, 1200, 408, paths[0]);
    const std::string target = parent_of(paths[0]) + "/" + names[0];
    // The target is looked up before the move, which would otherwise overwrite the node already
    // there.
    if (exists(target)) return refuse(response, 1200, 414, target);
    move_tree(nodes, paths[0], target);
    return succeed(response, {{"files", {{{"isdir", nodes[target].is_dir}, {"name", names[0]}, {"path", target}}}}});
  }
  if (api == "SYNO.FileStation.CreateFolder" && method == "create") {
    const auto folders = text_list(json_param(request, "folder_path"));
    const auto names = text_list(json_param(request, "name"));
    if (folders.size() != 1 || names.size() != 1) return refuse(response, 101);
    if (!exists(folders[0])) return refuse(response, 1100, 408, folders[0]);
    const std::string target = folders[0] + "/" + names[0];
    if (exists(target)) return refuse(response, 1100, 414, target);
    nodes[target] = DsmModel::Node{.is_dir = true};
    return succeed(response, {{"folders", {{{"isdir", true}, {"name", names[0]}, {"path", target}}}}});
  }
  if (api == "SYNO.FileStation.CopyMove" && method == "start") {
    const auto destination = json_param(request, "dest_folder_path");
    if (!destination || !destination->is_string()) return refuse(response, 101);
    const std::string id = "FileStation_" + std::to_string(next_task_++);
    // Starting only records the work with its number of polls; sources are not checked and nothing
    // moves until a status call finds the polls used up.
    tasks_[id] = {model_.move_polls, {text_list(json_param(request, "path")), destination->get<std::string>()}};
    return succeed(response, {{"taskid", id}});
  }
  if (api == "SYNO.FileStation.CopyMove" && method == "status") {
    const auto id = json_param(request, "taskid");
    if (!id || !id->is_string() || !tasks_.contains(id->get<std::string>())) return refuse(response, 599);
    auto& [polls, work] = tasks_[id->get<std::string>()];
    // With move_polls at 2, the first two status calls answer unfinished and the third does the
    // move.
    if (polls-- > 0) return succeed(response, {{"finished", false}, {"progress", 0.5}});
    ordered_json errors = ordered_json::array();
    for (const std::string& source : work.first) {
      // A missing source is noted and the others still move, so a task that ends with FAIL can
      // have moved part of its list.
      if (!exists(source)) {
        errors.push_back({{"code", 408}, {"path", source}});
        continue;
      }
      move_tree(nodes, source, work.second + "/" + name_of(source));
    }
    // Comes after the last use of work, which refers into this entry. A further status call for
    // the same id gets 599.
    tasks_.erase(id->get<std::string>());
    ordered_json data = {{"finished", true}, {"progress", 1}};
    if (!errors.empty()) data = {{"errors", errors}, {"finished", true}, {"status", "FAIL"}};
    return succeed(response, data);
  }
  if (api == "SYNO.FileStation.Upload" && method == "upload") {
    // A body sent in chunks has no such header, so a client that streams an upload without stating
    // its length is refused.
    if (!request.has_header("Content-Length")) return refuse(response, 1800);
    const std::string folder = field("path");
    if (!exists(folder)) return refuse(response, 408);
    auto file = request.files.find("file");
    if (file == request.files.end()) return refuse(response, 101);
    const std::string target = folder + "/" + file->second.filename;
    // An upload does not replace a file; the existing node stays as it was.
    if (exists(target)) return refuse(response, 1805);
    // With keep_uploads off the node is stored empty, which spares memory for large uploads;
    // uploaded_bytes then tells how much came.
    nodes[target] = DsmModel::Node{.content = model_.keep_uploads ? file->second.content : std::string()};
    return succeed(response);
  }
  if (api == "SYNO.FileStation.Download" && method == "download") {
    const auto paths = text_list(json_param(request, "path"));
    if (paths.size() != 1 || !exists(paths[0]) || nodes[paths[0]].is_dir) {
      // A failed download is answered with an HTML page and status 502 instead of the JSON error,
      // so a client must not take the body for the file or for an API reply.
      response.status = 502;
      response.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
      return;
    }
    const DsmModel::Node& node = nodes[paths[0]];
    if (node.generated_size) {
      response.set_content_provider(*node.generated_size, "application/octet-stream",
                                    [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      static const std::string block(65536, 'x');
                                      (void)offset;
                                      // One call sends at most one block and httplib asks again
                                      // for the rest: 150000 bytes go out as 65536, 65536 and
                                      // 18928. The offset does not matter because all bytes are
                                      // the same.
                                      sink.write(block.data(), std::min(length, block.size()));
                                      return true;
                                    });
    } else {
      response.set_content(node.content, "application/octet-stream");
    }
    response.status = 200;
    return;
  }
  // Reached when no branch above knows the pair of api and method.
  refuse(response, 103);
}

}  // namespace tarvane::test
