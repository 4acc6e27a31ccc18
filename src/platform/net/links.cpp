/*
 * Accepts only well-formed http and https links and passes them to the system through SDL, or just
 * logs them while opening is switched off.
 */
#include "platform/net/links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/log/log.h"

namespace engine::net {
namespace {

struct LinkState {
  bool opensBrowser = false;
  std::string last;
};

LinkState& state() {
  static LinkState s;
  return s;
}

// Only `text` is lowered, so `prefix` must be given in lower case. The size test keeps std::equal
// from reading past a short text.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

bool hasOnlyLinkCharacters(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes from 0x80 up could be negative and be taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace

bool isWebLink(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  const bool hasHost = !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
  return hasHost && hasOnlyLinkCharacters(url);
}

bool openLink(std::string_view url) {
  if (!isWebLink(url)) {
    log::warning("link refused (only http and https links are opened): \"", url, "\"");
    return false;
  }
  // Stored before opening, so it is set even if SDL fails. The copy also gives SDL the terminating
  // null that a string_view may lack.
  state().last = std::string(url);
  if (!state().opensBrowser) {
    log::info("link: ", url);
    return true;
  }
  if (SDL_OpenURL(state().last.c_str()) != 0) {
    log::warning("cannot open link ", url, ": ", SDL_GetError());
    return false;
  }
  log::info("opened link ", url);
  return true;
}

void setOpensBrowser(bool on) { state().opensBrowser = on; }

const std::string& lastOpenedLink() { return state().last; }

}  // namespace engine::net
