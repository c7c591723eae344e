#pragma once
// Command arguments and results keep their keys in the order they are written.
#include <nlohmann/json.hpp>

namespace tarvane {
using Json = nlohmann::ordered_json;
}
