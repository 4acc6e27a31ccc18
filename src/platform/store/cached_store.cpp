/*
 * Holds preferences in a hash table behind the typed getters and setters. A write that changes a
 * value marks its entry pending and queues the key; a store's commit writes the queued keys and
 * then calls clearPending. Rows read from the file enter through load, which queues nothing. Reads
 * never convert between types, so a mismatch gives the caller's fallback.
 */
#include "platform/store/cached_store.h"

#include <algorithm>
#include <bit>

#include "platform/log/log.h"

namespace engine::prefstore {

// The cast holds only while ValueType lists the variant's alternatives in the same order.
ValueType typeOf(const Value& value) { return static_cast<ValueType>(value.index()); }

const char* typeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "?";
}

// With a plain float comparison, setting NaN over NaN would count as a change every time and queue
// a needless write. Checking the indexes first keeps std::get<float>(b) from throwing.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

const Value* ValueTable::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second.value;
}

void ValueTable::set(std::string_view key, Value value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{std::move(value)}).first;
  } else if (sameValue(it->second.value, value)) {
    return;
  } else {
    it->second.value = std::move(value);
  }
  // The flag keeps pending_ free of duplicates: a saved 1 set to 2 and back to 1 before a commit
  // is queued once and written as 1.
  if (!it->second.pending) {
    it->second.pending = true;
    pending_.push_back(it->first);
  }
}

// Replaces the whole entry, pending flag included, so a key still queued must not be loaded;
// FilePrefStore::attach skips those.
void ValueTable::load(std::string key, Value value) {
  entries_.insert_or_assign(std::move(key), Entry{std::move(value)});
}

std::vector<std::pair<std::string, Value>> ValueTable::sorted() const {
  std::vector<std::pair<std::string, Value>> all;
  all.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) all.emplace_back(key, entry.value);
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return all;
}

void ValueTable::clearPending() {
  // The find needs no check, as entries are never erased and a queued key is therefore still
  // present.
  for (const std::string& key : pending_) entries_.find(key)->second.pending = false;
  pending_.clear();
}

template <class T>
T CachedPrefStore::read(std::string_view key, T fallback) const {
  const Value* stored = table_.find(key);
  if (!stored) return fallback;
  if (const T* value = std::get_if<T>(stored)) return *value;
  const char* wanted = typeName(typeOf(Value(fallback)));
  log::warningOnce(typeWarnings_, key, "preference \"", key, "\" is stored as ",
                   typeName(typeOf(*stored)), ", read as ", wanted, "; using the default");
  return fallback;
}

std::int32_t CachedPrefStore::getInt(std::string_view key, std::int32_t fallback) const {
  return read<std::int32_t>(key, fallback);
}

float CachedPrefStore::getFloat(std::string_view key, float fallback) const {
  return read<float>(key, fallback);
}

std::string CachedPrefStore::getString(std::string_view key, std::string_view fallback) const {
  return read<std::string>(key, std::string(fallback));
}

void CachedPrefStore::setInt(std::string_view key, std::int32_t value) { table_.set(key, value); }
void CachedPrefStore::setFloat(std::string_view key, float value) { table_.set(key, value); }
void CachedPrefStore::setString(std::string_view key, std::string_view value) {
  table_.set(key, std::string(value));
}

bool CachedPrefStore::hasKey(std::string_view key) const { return table_.find(key) != nullptr; }

}  // namespace engine::prefstore
