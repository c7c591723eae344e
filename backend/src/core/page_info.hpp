#pragma once
// The paging block ("page_info") that closes the server's paged lists.

#include <cstdint>

#include "core/strict_json.hpp"

namespace tarvane {

struct PageInfo {
  bool has_next_page = false;
  std::uint32_t current_page = 1;

  static const strict::Record<PageInfo>& record();

  friend bool operator==(const PageInfo&, const PageInfo&) = default;
};

}  // namespace tarvane
