#pragma once
// A paged source read whole: pages 1, 2, … one after another until one says
// there is no next page, or the last page allowed has been read. Every walk
// of a server-wide list goes through here, so they all stop the same way.

#include <cstdint>

#include "core/app_error.hpp"

namespace tarvane {

// `read_page(page)` reads one page, keeps what it needs of it and answers
// whether the source has another (a Result<bool>); the first failing page
// fails the walk. The answer is whether the limit cut the source short.
template <class ReadPage>
Result<bool> walk_pages(std::uint32_t page_limit, ReadPage read_page) {
  for (std::uint32_t page = 1; page <= page_limit; ++page) {
    auto more = read_page(page);
    if (!more) return fail(more);
    if (!*more) return false;
  }
  return true;
}

}  // namespace tarvane
