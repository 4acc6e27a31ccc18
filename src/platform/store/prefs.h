#pragma once
// The preference store: a flat table of named values kept between runs.
// Game code goes through the Prefs facade; the engine opens the store, hands
// it to Prefs::use() and commits once at the end of every frame.
// Main thread only; nothing here throws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One table of typed values. Keys are case-sensitive byte strings of any
// length. A key holds one value of one type: 32-bit signed int, 32-bit
// float or UTF-8 string. Setting a key with another type replaces both value
// and type; reading it as another type than stored returns the caller's
// default and warns once per key. Reads never fail and come from memory.
class PrefStore {
 public:
  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  // A store that is Prefs::current() hands the facade back to its fallback.
  virtual ~PrefStore();

  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
  virtual float getFloat(std::string_view key, float fallback) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback) const = 0;

  // Visible to every get at once; reaches the file at the next commit().
  // Writing the value a key already holds changes nothing.
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  virtual bool hasKey(std::string_view key) const = 0;

  // Every key with its value, by key: a copy of the whole table (a
  // recorded battle starts again from it).
  using Value = std::variant<std::int32_t, float, std::string>;
  virtual std::vector<std::pair<std::string, Value>> entries() const = 0;

  // Writes every change since the last successful commit in one
  // transaction. On failure it logs an error (once per run of failures),
  // keeps the changes for the next commit and returns false.
  virtual bool commit() = 0;

  // False while changes cannot reach the file (it cannot be opened or
  // written, or another process holds it) and wait in memory; true again
  // after the first commit that saves them. Always true for a store that
  // lives in memory by design.
  virtual bool isSaving() const = 0;

  // The file behind the store; empty for a store held in memory only.
  virtual const std::filesystem::path& path() const = 0;
};

// A store kept in `file` (created with its directories if absent). A damaged
// file is moved aside as "<name>.damaged-<YYYYMMDD-HHMMSS>" and the store
// starts empty. A file that cannot be written now (an unwritable or missing
// place, a full disk) is read if it can be, and the store keeps its changes
// in memory until a commit can save them; isSaving() says so meanwhile.
// Either way an error line says why. Never null.
std::unique_ptr<PrefStore> openPrefStore(const std::filesystem::path& file);

// A store that lives only as long as the process; commit() always succeeds.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

// The store game code talks to. Until a store is in use (and after
// use(nullptr)) calls go to an in-memory store, so they never crash.
class Prefs {
 public:
  // Does not take ownership: the caller keeps `store` alive while in use.
  static void use(PrefStore* store);
  static PrefStore& current();

  static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
  static float getFloat(std::string_view key, float fallback = 0.0f);
  static std::string getString(std::string_view key, std::string_view fallback = {});
  static void setInt(std::string_view key, std::int32_t value);
  static void setFloat(std::string_view key, float value);
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static bool commit();
};

}  // namespace engine
