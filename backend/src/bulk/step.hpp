#pragma once
// One planned change of an onboarding or offboarding plan. Every step acts
// on the plan's target account, which the step itself does not name. Steps
// travel to the interface inside a plan, come back with it, are stored as
// JSON text in the audit and read back from it.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane::bulk {

// Names are labels for people; the execution sends only the ids, the token,
// the link kind, the new owner and the reshare flag.
struct RemoveFromGroup {
  std::int64_t group_id = 0;
  std::string group_name;
  friend bool operator==(const RemoveFromGroup&, const RemoveFromGroup&) = default;
  static const strict::Record<RemoveFromGroup>& record();
};

struct RevokeShare {
  std::string repo_id;
  std::string repo_name;
  friend bool operator==(const RevokeShare&, const RevokeShare&) = default;
  static const strict::Record<RevokeShare>& record();
};

// `reshare` true asks the server to keep the library's shares through the
// transfer.
struct TransferLibrary {
  std::string repo_id;
  std::string repo_name;
  std::string new_owner;
  bool reshare = false;
  friend bool operator==(const TransferLibrary&, const TransferLibrary&) = default;
  static const strict::Record<TransferLibrary>& record();
};

// `link_kind` is free text here: "share" and "upload" are what plans write;
// any other text is kept and fails only when the step runs.
struct RevokeLink {
  std::string link_kind;
  std::string token;
  std::string name;
  friend bool operator==(const RevokeLink&, const RevokeLink&) = default;
  static const strict::Record<RevokeLink>& record();
};

struct Deactivate {
  friend bool operator==(const Deactivate&, const Deactivate&) = default;
  static const strict::Record<Deactivate>& record();
};

struct AddToGroup {
  std::int64_t group_id = 0;
  std::string group_name;
  friend bool operator==(const AddToGroup&, const AddToGroup&) = default;
  static const strict::Record<AddToGroup>& record();
};

// The alternatives in the order of their kind tags and of the interface's
// step sections.
struct BulkStep {
  std::variant<RemoveFromGroup, RevokeShare, TransferLibrary, RevokeLink, Deactivate, AddToGroup> change;
  friend bool operator==(const BulkStep&, const BulkStep&) = default;
  static const strict::TaggedUnion<BulkStep>& tagged_union();
};

// "removeFromGroup", "revokeShare", "transferLibrary", "revokeLink",
// "deactivate" or "addToGroup".
std::string_view kind_tag(const BulkStep& step);

// The step as an object: `kind` first, then the fields in their order.
Json step_dto(const BulkStep& step);
// The same written compactly, as the audit stores it; a text the writer
// cannot write is `processingError`.
Result<std::string> step_text(const BulkStep& step);

// A stored step: the reader's message with its line and column on failure.
std::expected<BulkStep, std::string> read_step(std::string_view text);

// A compact JSON text of `value`; a text that is not UTF-8 is
// `processingError` with the writer's message.
Result<std::string> compact_text(const Json& value);

}  // namespace tarvane::bulk
