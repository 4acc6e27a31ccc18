#pragma once
// Text taken apart by character rather than by byte, so a word in any
// script can be shown a letter at a time without splitting a letter.

#include <string_view>
#include <vector>

namespace engine {

// The characters (UTF-8 code points) of `utf8`, each as a view of its
// bytes in `utf8`. A stray continuation byte counts as one character.
std::vector<std::string_view> characters(std::string_view utf8);

}  // namespace engine
