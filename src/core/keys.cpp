/*
 * Gives typed access to the preference store, passing each key's own absent value along on reads
 * so that callers need not repeat it. It also spells the keys that are built from a number and
 * lists the fixed ones.
 */
#include "core/keys.h"

#include <cstdio>

#include "platform/store/prefs.h"

namespace keys {

using engine::Prefs;

int read(const IntKey& key) { return Prefs::getInt(key.name, key.absent); }
float read(const FloatKey& key) { return Prefs::getFloat(key.name, key.absent); }
std::string read(const StringKey& key) { return Prefs::getString(key.name, key.absent); }
void write(const IntKey& key, int value) { Prefs::setInt(key.name, value); }
void write(const FloatKey& key, float value) { Prefs::setFloat(key.name, value); }
void write(const StringKey& key, std::string_view value) { Prefs::setString(key.name, value); }
bool present(std::string_view name) { return Prefs::hasKey(name); }

// Mission 2 gives "Mission2Levels".
std::string missionLevelsKey(int mission) { return "Mission" + std::to_string(mission) + "Levels"; }

std::string weaponSubItemKey(int index) { return "Weapon_Sub_Item" + std::to_string(index); }

namespace {
// Pads to at least two digits, 3 to "03" and 12 to "12"; the buffer has room for any 32-bit int.
std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
}  // namespace

std::string stageUnlockedLevelsKey(int stage) { return "unloackedLevelsStage" + twoDigits(stage); }
std::string isFromStageKey(int stage) { return "isFromStage" + twoDigits(stage); }

const std::vector<AnyKey>& catalogue() {
// Expands each table row to the constant of that name from keys.h, so a new row joins the list by
// itself. Keys built from a number are not in it.
#define GRIMFIELD_KEY_ENTRY(type, name, absent) name,
  static const std::vector<AnyKey> all{GRIMFIELD_STORED_KEYS(GRIMFIELD_KEY_ENTRY)};
#undef GRIMFIELD_KEY_ENTRY
  return all;
}

}  // namespace keys
