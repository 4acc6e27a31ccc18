/*
 * Passes each static preference call to the store that `inUse` points at, or to an in-memory store
 * while that is null. The pointer is borrowed and shared by the whole facade, so the base
 * destructor clears it when the store in use is destroyed. Values set in the fallback are not
 * carried over to a store put in use later.
 */
#include "platform/store/prefs.h"

#include "platform/store/cached_store.h"

namespace engine {
namespace {

class MemoryPrefStore final : public prefstore::CachedPrefStore {
 public:
  bool commit() override {
    // With no file to write, a commit only has to clear what is pending.
    table().clearPending();
    return true;
  }
  bool isSaving() const override { return true; }
  const std::filesystem::path& path() const override { return noFile_; }

 private:
  std::filesystem::path noFile_;
};

PrefStore& fallbackStore() {
  static MemoryPrefStore store;
  return store;
}

PrefStore* inUse = nullptr;

}  // namespace

PrefStore::~PrefStore() {
  // Compared first, because destroying some other store must leave the one in use in place.
  if (inUse == this) inUse = nullptr;
}

std::unique_ptr<PrefStore> makeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

void Prefs::use(PrefStore* store) { inUse = store; }
PrefStore& Prefs::current() { return inUse ? *inUse : fallbackStore(); }

std::int32_t Prefs::getInt(std::string_view key, std::int32_t fallback) {
  return current().getInt(key, fallback);
}
float Prefs::getFloat(std::string_view key, float fallback) { return current().getFloat(key, fallback); }
std::string Prefs::getString(std::string_view key, std::string_view fallback) {
  return current().getString(key, fallback);
}
void Prefs::setInt(std::string_view key, std::int32_t value) { current().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { current().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { current().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return current().hasKey(key); }
bool Prefs::commit() { return current().commit(); }

}  // namespace engine
