#pragma once
// The JSON reader and writer of the whole program: keeps object key order and tells numbers,
// texts, booleans and null apart.
#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::ordered_json;
}
