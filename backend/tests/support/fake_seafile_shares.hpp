#pragma once
// The share and link endpoints of the fake Seafile server, over the model's
// shares and links, answering as current servers do:
// - shares live on a library's root: any other path is 404 "Folder %s not
//   found."; an unknown library 404 "Library %s not found."; the texts are
//   the server's, untranslated;
// - an admin share is listed as "rw" with `is_admin` true, and a PUT of
//   "admin" answers the same; a group that no longer exists is named "--";
// - a PUT of a code outside r, rw, admin is 400 "permission invalid.", of an
//   unknown account 404 "User %s not found.", of an unknown group 404
//   "Group %s not found" (no stop), of a share that does not exist 404
//   "Shared items not found";
// - DELETE of a share reads its form body, does not check the account and
//   answers {"success": true};
// - only hex tokens reach the link endpoints, others get an HTML 404; a
//   link DELETE of an unknown token answers 200 {"success": true};
//   upload-link details carry no is_dir, expire_date, is_expired; a file
//   link whose library is gone answers 500;
// - link creators are listed in lower case, as the server stores them;
// - an account's own links ("users/<email>/share-links/" and
//   "…/upload-links/") are one unpaged list without a count; the share
//   list answers 500 when one of the account's file links points to a
//   library that is gone.

#include <functional>
#include <string>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

void serve_shares(FakeSeafile& server);

// From now on a share listing of a library and share type ("user" or
// "group") that `fails` picks answers 500 with the server's HTML error page;
// the others answer as before.
void fail_share_reads(FakeSeafile& server,
                      std::function<bool(const std::string& repo_id, const std::string& share_type)> fails);

// Demonstration shares and links over the libraries that seed_libraries
// adds: user and group shares (one admin, one through a deleted group), a
// member account reached by every kind of path, and thirty share links and
// a few upload links.
void seed_shares(SeafileModel& model);

// A server as large as a benchmark needs: `library_count` libraries owned
// among 60 people, each shared with two of them and one of 12 groups (four
// members each), so the sharing map holds three rows a library.
void seed_share_scale(SeafileModel& model, int library_count);

}  // namespace tarvane::test
