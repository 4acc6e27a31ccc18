// The preference store opened over a damaged file: it must move the file
// aside or read it, and then work.

#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "platform/store/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({});
  static const bool quiet = (fuzz::quietLog(), true);
  (void)quiet;
  const std::filesystem::path folder = assets.dir() / "store";
  std::filesystem::remove_all(folder);  // the last run's file, its journal and what was moved aside
  std::filesystem::create_directories(folder);
  const auto file = assets.write("store/prefs.db", data, size);
  std::int32_t gold = 0;
  bool kept = false;
  {
    auto store = engine::openPrefStore(file);
    store->getString("Gold", "");
    gold = store->getInt("Gold", 0) + 1;
    store->setInt("Gold", gold);
    kept = store->commit() && !store->path().empty();
  }
  // What a store committed to its file is there when it opens again.
  if (kept && engine::openPrefStore(file)->getInt("Gold", 0) != gold) std::abort();
  return 0;
}
