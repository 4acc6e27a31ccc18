#pragma once
// The game's web and store links and the connectivity probe's address:
// settings in assets/config/links.json, read once. Scene data names a
// link by its setting ("developerPage"), never by its address.

#include <string>
#include <string_view>

namespace links {

// The address of the setting `name`, or empty (after one error line) when
// the file has no such text setting.
std::string address(std::string_view name);

// Opens the link of the setting `name` (http and https only).
void open(std::string_view name);

}  // namespace links
