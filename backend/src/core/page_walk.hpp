#pragma once
// A paged source read whole: pages 1, 2, … one after another until one says
// there is no next page, or the last page allowed has been read. Every walk
// of a server-wide list goes through here, so they all read pages of the
// same size and stop the same way.

#include <cstdint>

#include "core/app_error.hpp"

namespace tarvane {

// Each page a walk asks for holds this many entries, and a walk reads at
// most this many pages.
inline constexpr std::uint32_t walk_page_size = 100;
inline constexpr std::uint32_t walk_page_limit = 50;

// `read_page(page)` reads one page of walk_page_size entries, keeps what it
// needs of it and answers whether the source has another (a Result<bool>);
// the first failing page fails the walk. The answer is whether the limit cut
// the source short.
template <class ReadPage>
Result<bool> walk_pages(ReadPage read_page) {
  for (std::uint32_t page = 1; page <= walk_page_limit; ++page) {
    auto more = read_page(page);
    if (!more) return fail(more);
    if (!*more) return false;
  }
  return true;
}

}  // namespace tarvane
