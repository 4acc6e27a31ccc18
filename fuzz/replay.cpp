// A battle's replay file, read as --replay reads it. After an odd first
// byte the input, when it is a JSON object, gets its check sum made anew,
// so the fuzzer reaches the checks behind it too.

#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"replays"});
  static const bool quiet = (fuzz::quietLog(), true);
  (void)quiet;
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object()) {
      doc.erase("check");
      doc["check"] = app::replayCheckSum(doc.dump());
      text = doc.dump();
    }
  }
  const auto file = assets.write("replays/fuzzed.replay", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  app::readReplay(file);
  return 0;
}
