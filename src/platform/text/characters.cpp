/*
 * Splits UTF-8 by extending each lead byte over its continuation bytes; the views share the
 * caller's buffer.
 */
#include "platform/text/characters.h"

namespace engine {
namespace {
// The top two bits decide: 0xA9 masks to 0x80 and matches, 0xC3 masks to 0xC0.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::vector<std::string_view> characters(std::string_view utf8) {
  std::vector<std::string_view> letters;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = start + 1;
    while (end < utf8.size() && isContinuationByte(utf8[end])) ++end;
    letters.push_back(utf8.substr(start, end - start));
    start = end;
  }
  return letters;
}

}  // namespace engine
