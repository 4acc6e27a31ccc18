#pragma once
// The argument of a call made by name: a scheduled call, a message, a
// button's click binding.

#include <string>
#include <variant>

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

}  // namespace engine
