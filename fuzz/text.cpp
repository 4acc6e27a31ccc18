// A text table: the English one, so every lookup falls back to it.

#include "fuzz_support.h"
#include "platform/text/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"text"});
  static const bool quiet = (fuzz::quietLog(), true);
  (void)quiet;
  assets.write("text/en.json", data, size);
  engine::Localization::load(assets.dir() / "text");
  engine::Localization::setLanguage("nl");
  engine::Localization::text("Score");  // a key the Dutch table lacks falls back to English
  return 0;
}
