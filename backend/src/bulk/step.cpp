/*
 * Turns a plan step into JSON and back. Writing starts with the kind tag, then a visitor adds the
 * fields of the alternative the step holds, and the object is dumped as compact text. Reading goes
 * through the strict reader with the record and tagged-union tables. The two directions are
 * described separately, so a key or tag changed in one has to change in the other too, or steps
 * written here no longer read back.
 */
#include "bulk/step.hpp"

namespace tarvane::bulk {

// The table is built on the first call and shared from then on, so the returned reference stays
// valid. Its keys have to match the ones StepWriter writes for the same type; the same holds for
// the other record tables below.
const strict::Record<RemoveFromGroup>& RemoveFromGroup::record() {
  static const strict::Record<RemoveFromGroup> r{"RemoveFromGroup",
                                                 {
                                                     strict::field("groupId", &RemoveFromGroup::group_id),
                                                     strict::field("groupName", &RemoveFromGroup::group_name),
                                                 }};
  return r;
}

const strict::Record<RevokeShare>& RevokeShare::record() {
  static const strict::Record<RevokeShare> r{"RevokeShare",
                                             {
                                                 strict::field("repoId", &RevokeShare::repo_id),
                                                 strict::field("repoName", &RevokeShare::repo_name),
                                             }};
  return r;
}

const strict::Record<TransferLibrary>& TransferLibrary::record() {
  static const strict::Record<TransferLibrary> r{"TransferLibrary",
                                                 {
                                                     strict::field("repoId", &TransferLibrary::repo_id),
                                                     strict::field("repoName", &TransferLibrary::repo_name),
                                                     strict::field("newOwner", &TransferLibrary::new_owner),
                                                     strict::field("reshare", &TransferLibrary::reshare),
                                                 }};
  return r;
}

const strict::Record<RevokeLink>& RevokeLink::record() {
  static const strict::Record<RevokeLink> r{"RevokeLink",
                                            {
                                                strict::field("linkKind", &RevokeLink::link_kind),
                                                strict::field("token", &RevokeLink::token),
                                                strict::field("name", &RevokeLink::name),
                                            }};
  return r;
}

const strict::Record<Deactivate>& Deactivate::record() {
  static const strict::Record<Deactivate> r{"Deactivate", {}};
  return r;
}

const strict::Record<AddToGroup>& AddToGroup::record() {
  static const strict::Record<AddToGroup> r{"AddToGroup",
                                            {
                                                strict::field("groupId", &AddToGroup::group_id),
                                                strict::field("groupName", &AddToGroup::group_name),
                                            }};
  return r;
}

// Maps each text of the "kind" key to the type to read. The tags repeat those in kind_tag, so a
// step written under a tag is found here by that same tag.
const strict::TaggedUnion<BulkStep>& BulkStep::tagged_union() {
  static const strict::TaggedUnion<BulkStep> u{
      "BulkStep",
      "kind",
      {
          strict::alternative<BulkStep, RemoveFromGroup>("removeFromGroup", "RemoveFromGroup"),
          strict::alternative<BulkStep, RevokeShare>("revokeShare", "RevokeShare"),
          strict::alternative<BulkStep, TransferLibrary>("transferLibrary", "TransferLibrary"),
          strict::alternative<BulkStep, RevokeLink>("revokeLink", "RevokeLink"),
          strict::alternative<BulkStep, Deactivate>("deactivate", "Deactivate"),
          strict::alternative<BulkStep, AddToGroup>("addToGroup", "AddToGroup"),
      }};
  return u;
}

namespace {

// Adds the fields of the held alternative to an object owned by the caller. std::visit needs an
// overload for each alternative, so a type added to the variant does not compile until it is
// handled here.
struct StepWriter {
  Json& out;
  void operator()(const RemoveFromGroup& step) const {
    out["groupId"] = step.group_id;
    out["groupName"] = step.group_name;
  }
  void operator()(const RevokeShare& step) const {
    out["repoId"] = step.repo_id;
    out["repoName"] = step.repo_name;
  }
  void operator()(const TransferLibrary& step) const {
    out["repoId"] = step.repo_id;
    out["repoName"] = step.repo_name;
    out["newOwner"] = step.new_owner;
    out["reshare"] = step.reshare;
  }
  void operator()(const RevokeLink& step) const {
    out["linkKind"] = step.link_kind;
    out["token"] = step.token;
    out["name"] = step.name;
  }
  // Nothing to add: the whole step is {"kind":"deactivate"}.
  void operator()(const Deactivate&) const {}
  void operator()(const AddToGroup& step) const {
    out["groupId"] = step.group_id;
    out["groupName"] = step.group_name;
  }
};

}  // namespace

// The variant's index picks the tag, so the array has to follow the order of the alternatives in
// BulkStep: a TransferLibrary has index 2 and gives "transferLibrary". The compiler does not check
// this order, and two swapped entries would write steps under each other's kind.
std::string_view kind_tag(const BulkStep& step) {
  static constexpr std::string_view tags[] = {"removeFromGroup", "revokeShare", "transferLibrary",
                                              "revokeLink",      "deactivate",  "addToGroup"};
  return tags[step.change.index()];
}

Json step_dto(const BulkStep& step) {
  Json out = Json::object();
  out["kind"] = kind_tag(step);
  std::visit(StepWriter{out}, step.change);
  return out;
}

Result<std::string> step_text(const BulkStep& step) { return compact_text(step_dto(step)); }

// Flattens the reader's error to its text, so the caller gets a message without an error code.
std::expected<BulkStep, std::string> read_step(std::string_view text) {
  auto step = strict::read<BulkStep>(text);
  if (!step) return std::unexpected(step.error().text());
  return std::move(*step);
}

// The writer throws on text that is not valid UTF-8. Catching that here turns a badly encoded name
// into an ordinary failed result instead of an exception passing through the callers.
Result<std::string> compact_text(const Json& value) {
  try {
    return value.dump();
  } catch (const Json::exception& error) {
    return fail(AppError::processing(error.what()));
  }
}

}  // namespace tarvane::bulk
