/*
 * Writes a recorded battle as one JSON document and reads it back, refusing what does not fit. On
 * the way out, replayText builds the document from small helpers, one per part, and adds a check
 * sum last. On the way in, readReplay first checks format, version and sum, then replayFrom builds
 * the replay through helpers that mirror the writing ones. A failed check throws Refused with the
 * JSON path, and readReplay turns that into an error text. Writer and reader must change together,
 * and both carry the time of the previous frame along.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/json_number.h"
#include "platform/core/json_parse.h"

namespace app {
namespace {

using nlohmann::json;
using engine::input::Input;
using Fed = Input::Fed;

constexpr const char* kFormat = "grimfield battle replay";

// The names the file gives keys, sticks and pad buttons, in the enums' order.
constexpr std::array<std::string_view, static_cast<std::size_t>(engine::input::Key::Count)> kKeyNames{
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "G", "R", "Escape", "Return", "F3", "Backspace"};
constexpr std::array<std::string_view, static_cast<std::size_t>(engine::input::Axis::Count)> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
constexpr std::array<std::string_view, static_cast<std::size_t>(engine::input::Button::Count)> kButtonNames{
    "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftTrigger", "RightTrigger"};
// The position in these tables is the enum value, in both directions, so moving a name changes
// what existing files mean.
constexpr std::array<std::string_view, 7> kKindNames{"down", "move", "up", "cancel", "key", "axis", "button"};

template <std::size_t N> std::string_view nameAt(const std::array<std::string_view, N>& names, int index) {
  return names[static_cast<std::size_t>(index)];
}

// The double nearest the float's shortest text: written, it is that short
// text, and read back as a float it is the same float.
double shortFloat(float value) {
  // For 0.1f a plain widening would be written as 0.10000000149011612; going through the text
  // "0.1" writes 0.1. to_chars adds no terminator, hence the string built from the two ends.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

// An event is an array that begins with its kind, such as ["down", 900, 120.5, 300.0] or ["key",
// "W", 1.0]. The default case covers down, move and up, which carry a position in place of a
// value.
json eventJson(const Fed& fed) {
  const std::string_view kind = kKindNames[static_cast<std::size_t>(fed.kind)];
  switch (fed.kind) {
    case Fed::Kind::Cancel: return json::array({kind, fed.id});
    case Fed::Kind::Key: return json::array({kind, nameAt(kKeyNames, fed.id), shortFloat(fed.value)});
    case Fed::Kind::Axis: return json::array({kind, nameAt(kAxisNames, fed.id), shortFloat(fed.value)});
    case Fed::Kind::Button: return json::array({kind, nameAt(kButtonNames, fed.id), shortFloat(fed.value)});
    default: return json::array({kind, fed.id, shortFloat(fed.position.x), shortFloat(fed.position.y)});
  }
}

// A frame with nothing but its time is that time alone, so a still stretch
// stays small; one with more leaves out a time the frame before it had.
json frameJson(const ReplayFrame& frame, double previousSeconds) {
  json out = json::object();
  if (!frame.input.empty()) {
    json& events = out["input"] = json::array();
    for (const Fed& fed : frame.input) events.push_back(eventJson(fed));
  }
  if (!frame.typedText.empty()) out["text"] = frame.typedText;
  if (frame.dropWaiting) out["dropWaiting"] = true;
  if (frame.sentToBackground) out["background"] = true;
  if (frame.screenSize) out["screen"] = json::array({frame.screenSize->first, frame.screenSize->second});
  if (!frame.botActions.empty()) {
    json& actions = out["bot"] = json::array();
    for (BotAction action : frame.botActions) actions.push_back(botActionName(action));
  }
  // This test must come before the time is added, or no frame would be empty. After a frame of
  // 0.02 s, another still one is written as 0.02, and one with only typed text "a" as {"text":
  // "a"}.
  if (out.empty()) return frame.seconds;
  if (frame.seconds != previousSeconds) out["seconds"] = frame.seconds;
  return out;
}

// clockFrom requires each of these names, so a field added or renamed here needs the same change
// there.
json clockJson(const engine::Clock::State& c) {
  return {{"deltaTime", c.deltaTime},       {"unscaledDelta", c.unscaledDelta},   {"time", c.time},
          {"realtime", c.realtime},         {"frameSeconds", c.frameSeconds},     {"frameCount", c.frameCount},
          {"timeScale", c.timeScale},       {"fixedDeltaTime", c.fixedDeltaTime}, {"maximumDeltaTime", c.maximumDeltaTime},
          {"fixedAccumulator", c.fixedAccumulator}};
}

// Each entry is a key, a type and a value, such as ["Gold", "int", 153]. The type is kept because
// a JSON number alone does not say whether the store held an int or a float.
json storeJson(const std::vector<std::pair<std::string, engine::PrefStore::Value>>& store) {
  json out = json::array();
  for (const auto& [key, value] : store) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) out.push_back({key, "int", *i});
    else if (const auto* f = std::get_if<float>(&value)) out.push_back({key, "float", *f});
    else out.push_back({key, "string", std::get<std::string>(value)});
  }
  return out;
}

// --- reading. Every check names the JSON path of what it refused.

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Marked as never returning, so functions with a result can end in it. The exception must stay
// within readReplay's try block.
[[noreturn]] void refuse(const std::string& path, const std::string& reason) { throw Refused(path + ": " + reason); }

// The top level is passed as an empty path, so a missing scene is reported as "/scene: missing".
const json& member(const json& object, const std::string& path, const char* name) {
  if (!object.is_object()) refuse(path, "expected an object");
  const auto it = object.find(name);
  if (it == object.end()) refuse(path + "/" + name, "missing");
  return *it;
}

template <class T> T number(const json& j, const std::string& path) {
  const std::optional<T> v = engine::json_number::as<T>(j);
  // Floating values must also be finite: a NaN makes every comparison false and would slip through
  // the range checks that follow.
  if (!v || (std::is_floating_point_v<T> && !std::isfinite(static_cast<double>(*v)))) refuse(path, "expected a number in range");
  return *v;
}

template <class T> T numberAt(const json& object, const std::string& path, const char* name) {
  return number<T>(member(object, path, name), path + "/" + name);
}

std::string text(const json& j, const std::string& path) {
  if (!j.is_string()) refuse(path, "expected a text");
  return j.get<std::string>();
}

bool flag(const json& j, const std::string& path) {
  if (!j.is_boolean()) refuse(path, "expected true or false");
  return j.get<bool>();
}

template <std::size_t N> int indexOf(const std::array<std::string_view, N>& names, const json& j, const std::string& path) {
  const std::string name = text(j, path);
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  refuse(path, "unknown name \"" + name + "\"");
}

// The message gives the length needed, so index 2 asks for at least 3 elements. Elements beyond
// those read are ignored.
const json& element(const json& array, std::size_t index, const std::string& path) {
  if (!array.is_array() || array.size() <= index) refuse(path, "expected an array of at least " + std::to_string(index + 1));
  return array[index];
}

Fed eventFrom(const json& j, const std::string& path) {
  // The kind is read first because it decides what the other elements mean and how many are
  // needed.
  Fed fed{static_cast<Fed::Kind>(indexOf(kKindNames, element(j, 0, path), path + "/0"))};
  auto at = [&](std::size_t i) -> const json& { return element(j, i, path); };
  auto pathOf = [&](std::size_t i) { return path + "/" + std::to_string(i); };
  switch (fed.kind) {
    case Fed::Kind::Key: fed.id = indexOf(kKeyNames, at(1), pathOf(1)); break;
    case Fed::Kind::Axis: fed.id = indexOf(kAxisNames, at(1), pathOf(1)); break;
    case Fed::Kind::Button: fed.id = indexOf(kButtonNames, at(1), pathOf(1)); break;
    default: fed.id = number<int>(at(1), pathOf(1));
  }
  const bool touch = fed.kind == Fed::Kind::Down || fed.kind == Fed::Kind::Move || fed.kind == Fed::Kind::Up;
  if (touch) fed.position = {number<float>(at(2), pathOf(2)), number<float>(at(3), pathOf(3))};
  else if (fed.kind != Fed::Kind::Cancel) fed.value = number<float>(at(2), pathOf(2));
  // Axes that are no triggers go from -1 to 1, everything else from 0 to 1: ["axis", "LeftX",
  // -0.5] is taken, ["button", "South", -0.5] is refused. The id came from the table of names, so
  // the cast to Axis stays in range.
  const float lowest = fed.kind == Fed::Kind::Axis && !engine::input::isTrigger(static_cast<engine::input::Axis>(fed.id)) ? -1 : 0;
  if (fed.value < lowest || fed.value > 1) refuse(pathOf(2), "expected a value from " + std::to_string(int(lowest)) + " to 1");
  return fed;
}

// Serves both the screen at the start and a size change within a frame.
std::pair<int, int> screenFrom(const json& j, const std::string& path) {
  const int w = number<int>(element(j, 0, path), path + "/0"), h = number<int>(element(j, 1, path), path + "/1");
  constexpr int kMostPixels = 16384;  // as --size takes
  if (w < 1 || h < 1 || w > kMostPixels || h > kMostPixels)
    refuse(path, "expected a width and height of 1 to " + std::to_string(kMostPixels) + " pixels");
  return {w, h};
}

// Undoes frameJson: a bare number is a frame with only a time, and an object without "seconds"
// takes the time of the frame before. The list 0.02, {"text": "a"} gives two frames of 0.02 s.
ReplayFrame frameFrom(const json& j, const std::string& path, double previousSeconds) {
  ReplayFrame frame;
  if (j.is_number()) {
    frame.seconds = number<double>(j, path);
  } else {
    frame.seconds = j.contains("seconds") ? numberAt<double>(j, path, "seconds") : previousSeconds;
    if (const auto in = j.find("input"); in != j.end()) {
      if (!in->is_array()) refuse(path + "/input", "expected an array");
      for (std::size_t i = 0; i < in->size(); ++i) frame.input.push_back(eventFrom((*in)[i], path + "/input/" + std::to_string(i)));
    }
    // contains comes first because operator[] on a const document needs the key to exist.
    if (j.contains("text")) frame.typedText = text(j["text"], path + "/text");
    if (j.contains("dropWaiting")) frame.dropWaiting = flag(j["dropWaiting"], path + "/dropWaiting");
    if (j.contains("background")) frame.sentToBackground = flag(j["background"], path + "/background");
    if (j.contains("screen")) frame.screenSize = screenFrom(j["screen"], path + "/screen");
    if (const auto bot = j.find("bot"); bot != j.end()) {
      if (!bot->is_array()) refuse(path + "/bot", "expected an array");
      for (std::size_t i = 0; i < bot->size(); ++i) {
        const std::string at = path + "/bot/" + std::to_string(i);
        const std::optional<BotAction> action = botActionNamed(text((*bot)[i], at));
        if (!action) refuse(at, "unknown bot action");
        frame.botActions.push_back(*action);
      }
    }
  }
  if (frame.seconds < 0) refuse(path, "expected a frame time of 0 s or more");
  return frame;
}

engine::Clock::State clockFrom(const json& j) {
  const std::string path = "/clock";
  engine::Clock::State c;
  c.deltaTime = numberAt<float>(j, path, "deltaTime");
  c.unscaledDelta = numberAt<float>(j, path, "unscaledDelta");
  c.time = numberAt<double>(j, path, "time");
  c.realtime = numberAt<double>(j, path, "realtime");
  c.frameSeconds = numberAt<double>(j, path, "frameSeconds");
  c.frameCount = numberAt<std::int64_t>(j, path, "frameCount");
  c.timeScale = numberAt<float>(j, path, "timeScale");
  c.fixedDeltaTime = numberAt<float>(j, path, "fixedDeltaTime");
  c.maximumDeltaTime = numberAt<float>(j, path, "maximumDeltaTime");
  c.fixedAccumulator = numberAt<double>(j, path, "fixedAccumulator");
  // A time scale of 0 is accepted, since time may stand still, but both step lengths must be above
  // 0.
  if (c.fixedDeltaTime <= 0 || c.maximumDeltaTime <= 0 || c.timeScale < 0) refuse(path, "expected steps above 0 and a time scale of 0 or more");
  return c;
}

// Keeps the entries in the file's order, and a key that appears twice stays in the list twice. An
// unknown type in the third entry is reported at /store/2/1.
std::vector<std::pair<std::string, engine::PrefStore::Value>> storeFrom(const json& j) {
  if (!j.is_array()) refuse("/store", "expected an array");
  std::vector<std::pair<std::string, engine::PrefStore::Value>> store;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string path = "/store/" + std::to_string(i);
    const std::string key = text(element(j[i], 0, path), path + "/0");
    const std::string type = text(element(j[i], 1, path), path + "/1");
    const json& value = element(j[i], 2, path);
    if (type == "int") store.emplace_back(key, number<std::int32_t>(value, path + "/2"));
    else if (type == "float") store.emplace_back(key, number<float>(value, path + "/2"));
    else if (type == "string") store.emplace_back(key, text(value, path + "/2"));
    else refuse(path + "/1", "expected \"int\", \"float\" or \"string\"");
  }
  return store;
}

void checkFormatAndSum(json& doc) {
  // A document that is no object gives end(), so the next test stops before anything is
  // dereferenced. Format and version are checked ahead of the sum, so a file of another kind or
  // version is refused for that reason and not as damaged.
  const auto format = doc.is_object() ? doc.find("format") : doc.end();
  if (format == doc.end() || !format->is_string() || *format != kFormat)
    refuse("/format", std::string("expected \"") + kFormat + "\"");
  const int version = numberAt<int>(doc, "", "version");
  if (version != kReplayVersion)
    refuse("/version", "a replay of version " + std::to_string(version) + "; this game plays version " +
                           std::to_string(kReplayVersion) + " only");
  const std::string sum = text(member(doc, "", "check"), "/check");
  // The writer computed the sum before this member existed, so it has to go before the text is
  // built again. The sum covers the document as dumped, with keys in sorted order, so spacing and
  // key order in the file do not matter.
  doc.erase("check");
  if (replayCheckSum(doc.dump()) != sum) refuse("/check", "the check sum does not match: the file is damaged");
}

Replay replayFrom(const json& doc) {
  Replay r;
  r.scene = text(member(doc, "", "scene"), "/scene");
  if (!isBattleScene(r.scene)) refuse("/scene", "\"" + r.scene + "\" is not a battle scene of this game");
  r.mission = numberAt<int>(doc, "", "mission");
  r.level = numberAt<int>(doc, "", "level");
  // As the command line's --level, so no stored value the game never made reaches it.
  constexpr int kMostLevels = 1000;
  if (r.mission < 1 || r.mission > kMostLevels || r.level < 1 || r.level > kMostLevels)
    refuse("/level", "expected a mission and level from 1 to " + std::to_string(kMostLevels));
  r.seed = numberAt<std::uint64_t>(doc, "", "seed");
  r.random = text(member(doc, "", "random"), "/random");
  r.clock = clockFrom(member(doc, "", "clock"));
  std::tie(r.screenWidth, r.screenHeight) = screenFrom(member(doc, "", "screen"), "/screen");
  const json& ads = member(doc, "", "ads");
  r.dev = flag(member(ads, "/ads", "dev"), "/ads/dev");
  r.window = flag(member(ads, "/ads", "window"), "/ads/window");
  r.store = storeFrom(member(doc, "", "store"));
  const json& frames = member(doc, "", "frames");
  if (!frames.is_array()) refuse("/frames", "expected an array");
  // Starts at 0 as in replayText: a first frame of 0 s that has input is written without a time
  // and gets 0 back here.
  double previous = 0;
  // emplace_back returns the frame just stored, and its time becomes the one the next frame may
  // leave out.
  for (std::size_t i = 0; i < frames.size(); ++i)
    previous = r.frames.emplace_back(frameFrom(frames[i], "/frames/" + std::to_string(i), previous)).seconds;
  r.summary = text(member(doc, "", "summary"), "/summary");
  return r;
}

}  // namespace

// "GamePlay" and "GamePlayRegion2" pass; "GamePlay2" fails on the prefix, and "GamePlayRegion/2"
// fails because only ASCII letters, digits and underscores are allowed. An empty name is refused
// too.
bool isBattleScene(std::string_view name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain && (name == "GamePlay" || name.starts_with("GamePlayRegion"));
}

// FNV-1a: any changed byte shows.
std::string replayCheckSum(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Reading the bytes as unsigned keeps those from 0x80 up from being sign-extended across the
  // upper bits of the hash. The product wraps at 64 bits, as the method intends.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  // Sixteen digits and the terminator. Leading zeros are kept, so sums have one length and can be
  // compared as text.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string replayText(const Replay& r) {
  // The JSON library makes an object of a braced list when each item is a pair that starts with a
  // string, and an array otherwise; so "ads" becomes an object and "screen" a list of two numbers.
  json doc = {{"format", kFormat},
              {"version", kReplayVersion},
              {"scene", r.scene},
              {"mission", r.mission},
              {"level", r.level},
              {"seed", r.seed},
              {"random", r.random},
              {"clock", clockJson(r.clock)},
              {"screen", {r.screenWidth, r.screenHeight}},
              {"ads", {{"dev", r.dev}, {"window", r.window}}},
              {"store", storeJson(r.store)},
              {"summary", r.summary}};
  json& frames = doc["frames"] = json::array();
  double previous = 0;
  for (const ReplayFrame& frame : r.frames) {
    frames.push_back(frameJson(frame, previous));
    previous = frame.seconds;
  }
  // Has to stay the last change to the document: anything set after it would not be covered, and
  // reading would refuse the file.
  doc["check"] = replayCheckSum(doc.dump());
  return doc.dump() + "\n";
}

ReadReplay readReplay(const std::filesystem::path& file) {
  engine::json_parse::Result parsed = engine::json_parse::parseFile(file);
  // The parser's error is passed on as it is; the refusals below get the file's name put in front.
  if (!parsed.error.empty()) return {std::nullopt, parsed.error};
  try {
    // Also removes the check sum from the document, and must run before any field is used, so that
    // damage is reported as damage.
    checkFormatAndSum(*parsed.doc);
    return {replayFrom(*parsed.doc), {}};
  } catch (const Refused& refused) {
    return {std::nullopt, file.string() + ": " + refused.what()};
  }
}

}  // namespace app
