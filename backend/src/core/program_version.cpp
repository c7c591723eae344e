#include "product.hpp"

namespace tarvane::product {

// TARVANE_PROGRAM_VERSION is given where this object is compiled.
std::string_view version() { return TARVANE_PROGRAM_VERSION; }

}  // namespace tarvane::product
