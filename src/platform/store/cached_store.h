#pragma once
// Internal to the store folder: the in-memory table every PrefStore reads
// from, with the list of keys changed since the last commit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace engine::prefstore {

// The alternative's index is the type code kept in the file next to each
// value: never reorder.
using Value = PrefStore::Value;

enum class ValueType : int { Int = 0, Float = 1, String = 2 };

ValueType typeOf(const Value& value);
const char* typeName(ValueType type);

// Bitwise for floats, so NaN equals itself and 0.0 differs from -0.0.
bool sameValue(const Value& a, const Value& b);

class ValueTable {
 public:
  const Value* find(std::string_view key) const;

  // Stores `value`; a change marks the key pending.
  void set(std::string_view key, Value value);

  // Stores a value read from the file: already saved, so not pending.
  void load(std::string key, Value value);

  // Every key and value, by key.
  std::vector<std::pair<std::string, Value>> sorted() const;

  // In the order they first changed since clearPending().
  const std::vector<std::string>& pendingKeys() const { return pending_; }
  void clearPending();

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Entry {
    Value value;
    bool pending = false;
  };

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::vector<std::string> pending_;
};

// The typed reads and writes shared by every store; subclasses say where
// pending changes go.
class CachedPrefStore : public PrefStore {
 public:
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
  float getFloat(std::string_view key, float fallback) const override;
  std::string getString(std::string_view key, std::string_view fallback) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, Value>> entries() const override { return table_.sorted(); }

 protected:
  ValueTable& table() { return table_; }
  const ValueTable& table() const { return table_; }

 private:
  template <class T>
  T read(std::string_view key, T fallback) const;

  ValueTable table_;
  mutable log::OnceKeys typeWarnings_;  // a mismatched read warns once per key and store
};

}  // namespace engine::prefstore
