#pragma once
// The library-contents endpoints of the fake Seafile server and its file
// server, working on the model's libraries and dirents and answering as
// current servers do:
// - a listing normalises `parent_dir` (empty is "/"); a missing folder is 404
//   "Folder … not found."; an encrypted library, and on a Community server
//   every library but the system one, is 403 "Feature disabled."; sizes are
//   the server's text ("1.2 KB" with a no-break space), "" for folders;
// - deleting a missing path is 200;
// - a download link is "https://<file server>/files/<token>/<name>", good
//   once; the file server answers failures in plain text;
// - history: 403 "Permission denied." for sub-folder libraries; the PUT
//   keeps the day count as a 32-bit integer (larger ones wrap) and answers
//   what it kept;
// - upload links normalise `path`; the upload ("/upload-aj/<token>") renames
//   a taken name ("a (1).txt"), refuses a `parent_dir` unlike the link's with
//   403, and answers [{"name","id","size"}].
// Transfers stream: no file body is kept, only its length.

#include <string>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

struct ContentsServerOptions {
  // Pro servers let an administrator browse every unencrypted library.
  bool pro = true;
};

void serve_library_contents(FakeSeafile& server, ContentsServerOptions options = {});

// The byte at `offset` of every file the fake serves.
char fake_file_byte(std::uint64_t offset);

// Folders and files in the demonstration libraries of seed_libraries: a few
// folders with files in "Marketing assets", and folders in the system library.
void seed_library_contents(SeafileModel& model);

}  // namespace tarvane::test
