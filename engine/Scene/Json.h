#pragma once

#include <nlohmann/json.hpp>

namespace Engine {

// Scene, template and data files keep the member order they were written in, so that errors
// come in file order and printed state reads like the file.
using Json = nlohmann::ordered_json;

}  // namespace Engine
