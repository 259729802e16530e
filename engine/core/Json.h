#pragma once
// The engine's JSON type: nlohmann/json with keys kept in the order they were written.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
