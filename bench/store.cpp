// Preference store writes per second, with the file on disk and every
// commit synced: (a) N changed values then one commit; (b) the common frame,
// one change and one commit. SQLite skips unchanged bytes and the store
// skips unchanged values, so every write changes its value.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/prefs.h"

namespace {

namespace fs = std::filesystem;

// A file store in a fresh directory under the temp dir, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "grimfield-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      dir_ = pattern;
      store_ = engine::openPrefStore(dir_ / "prefs.db");
    }
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  bool onDisk() const { return store_ && store_->isSaving(); }
  engine::PrefStore& get() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::PrefStore> store_;
};

// Key i gets the i-th of int, float, string in turn, as game keys mix them.
void writeChanged(engine::PrefStore& store, const std::vector<std::string>& keys, std::int32_t counter) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    switch (i % 3) {
      case 0: store.setInt(keys[i], counter); break;
      case 1: store.setFloat(keys[i], static_cast<float>(counter) * 0.5f); break;
      default: store.setString(keys[i], "value " + std::to_string(counter)); break;
    }
  }
}

std::vector<std::string> keyNames(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("Weapon_Sub_Item" + std::to_string(i));
  return keys;
}

// Each iteration changes the first `changesPerCommit` of `keysInStore`
// keys and commits; all rows exist beforehand, so it measures updates.
void runCommits(benchmark::State& state, int changesPerCommit, int keysInStore) {
  ScratchStore scratch;
  if (!scratch.onDisk()) {
    state.SkipWithError("no file store in the temp directory");
    return;
  }
  engine::PrefStore& store = scratch.get();
  std::int32_t counter = 0;
  writeChanged(store, keyNames(keysInStore), counter);
  store.commit();
  const std::vector<std::string> changed = keyNames(changesPerCommit);
  for (auto _ : state) {
    writeChanged(store, changed, ++counter);
    if (!store.commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * changesPerCommit);
  state.counters["commits_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void BM_ChangedValuesThenOneCommit(benchmark::State& state) {
  const int changes = static_cast<int>(state.range(0));
  runCommits(state, changes, changes);
}
BENCHMARK(BM_ChangedValuesThenOneCommit)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();

// A frame of the game: one change in a store holding about as many keys as
// the game uses.
void BM_FrameWithOneChange(benchmark::State& state) { runCommits(state, 1, 200); }
BENCHMARK(BM_FrameWithOneChange)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
