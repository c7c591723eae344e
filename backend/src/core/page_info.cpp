/*
 * Ties the two paging keys to their PageInfo members in one shared record, built on the first call
 * and kept for the program's life.
 */
#include "core/page_info.hpp"

namespace tarvane {

const strict::Record<PageInfo>& PageInfo::record() {
  static const strict::Record<PageInfo> r{"PageInfo",
                                          {
                                              strict::optional_field("has_next_page", &PageInfo::has_next_page),
                                              strict::optional_field("current_page", &PageInfo::current_page),
                                          }};
  return r;
}

}  // namespace tarvane
