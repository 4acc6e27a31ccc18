#pragma once
// Opening a web or store link in the system's browser. Only http and https
// links are opened: anything else (a file, a custom scheme, a malformed
// text) is refused with a log line, so a link from scene data or a
// download can never start a program. No shell is involved.
//
// Headless runs and tests never open anything: the link is logged instead.

#include <string>
#include <string_view>

namespace engine::net {

// True for "http://host..." or "https://host..." (scheme in any case) with
// a host and no spaces or control characters.
bool isWebLink(std::string_view url);

// Opens `url` (see above); false when it was refused or could not be opened.
bool openLink(std::string_view url);

// Off by default: links are only logged. The windowed game turns it on.
void setOpensBrowser(bool on);

// The last link openLink accepted this run (tests read it); empty before.
const std::string& lastOpenedLink();

}  // namespace engine::net
