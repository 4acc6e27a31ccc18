// Reads, writes and types of values, for the memory store and the file
// store alike; a file store is closed and reopened wherever "reopen" says.

#include <bit>
#include <cstdint>
#include <limits>
#include <variant>

#include "platform/store/prefs.h"
#include "platform/store/store_test_support.h"

namespace engine::storetest {
namespace {

enum class Kind { Memory, File };

using Stored = std::variant<std::int32_t, float, std::string>;

// A variant holds one alternative at a time, so one of the three setters runs. The type comes from
// how the value was built: 0 goes to setInt, 0.35f to setFloat.
void write(PrefStore& store, const std::string& key, const Stored& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
  if (const auto* real = std::get_if<float>(&value)) store.setFloat(key, *real);
  if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
}

// The value read back with the getter of `value`'s type; floats compare by
// bits so that NaN and -0.0 count.
::testing::AssertionResult holds(const PrefStore& store, const std::string& key, const Stored& value) {
  bool same = false;
  std::string seen;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    // The default must differ from the expected value, or an absent key would pass: for an
    // expected 0 it is 1, for -1 or 14 it is 0.
    const std::int32_t got = store.getInt(key, *number == 0 ? 1 : 0);
    same = got == *number;
    seen = std::to_string(got);
  }
  if (const auto* real = std::get_if<float>(&value)) {
    const float got = store.getFloat(key, 12345.0f);
    same = std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(*real);
    seen = std::to_string(got);
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string got = store.getString(key, "<default>");
    same = got == *text;
    seen = got.size() > 40 ? "a string of " + std::to_string(got.size()) + " bytes" : "\"" + got + "\"";
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "key of " << key.size() << " bytes \"" << key.substr(0, 40)
                                       << "\" reads " << seen;
}

class PrefValuesTest : public StoreTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    open();
  }
  void TearDown() override {
    // The store goes before its directory, because closing it may still save pending values to the
    // file that the base then removes.
    store_.reset();
    StoreTest::TearDown();
  }

  // Commits; a file store is then closed and read back from disk.
  void reopen() {
    ASSERT_TRUE(store_->commit());
    if (GetParam() == Kind::Memory) return;
    // Closed before open(), because the assignment there builds the new store first and destroys
    // the old one afterwards, so both would have the same file open for a moment.
    store_.reset();
    open();
    // Without this check a fallback to memory would show up only later, as values that seem to be
    // lost.
    ASSERT_EQ(store_->path(), file()) << "the file store fell back to memory";
  }

  PrefStore& store() { return *store_; }

 private:
  void open() { store_ = GetParam() == Kind::File ? openPrefStore(file()) : makeMemoryPrefStore(); }

  std::unique_ptr<PrefStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Stores, PrefValuesTest, ::testing::Values(Kind::Memory, Kind::File),
                         [](const auto& info) { return info.param == Kind::File ? "File" : "Memory"; });

TEST_P(PrefValuesTest, AbsentKeysGiveTheCallersDefaultAndStayAbsent) {
  EXPECT_EQ(store().getInt("UnlockedMissions", 3), 3);
  EXPECT_EQ(store().getInt("Gold", 0), 0);
  EXPECT_EQ(store().getFloat("SoundVolume", 0.75f), 0.75f);
  EXPECT_EQ(store().getString("Language", "en"), "en");
  // The presence checks come after a commit, so a default that a getter had quietly stored would
  // be on disk by now and be found.
  reopen();
  for (const char* key : {"UnlockedMissions", "Gold", "SoundVolume", "Language"}) {
    EXPECT_FALSE(store().hasKey(key)) << key << " became present by being read";
  }
}

TEST_P(PrefValuesTest, EveryValueComesBackAsSetBeforeAndAfterReopen) {
  // The literal picks the stored type, so 11 is an int and 0.35f a float. Strings with a zero byte
  // are built with an explicit length, since a plain literal would end at that byte: the key
  // "k\0ey" has 4 bytes, not 1.
  const std::vector<std::pair<std::string, Stored>> cases = {
      {"Gold", 0},
      {"Gems", -1},
      {"lowest", std::numeric_limits<std::int32_t>::min()},
      {"highest", std::numeric_limits<std::int32_t>::max()},
      {"RotationSenstibity", 0.35f},
      {"negative zero", -0.0f},
      {"smallest float", std::numeric_limits<float>::denorm_min()},
      {"largest float", std::numeric_limits<float>::max()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"empty string", std::string()},
      {"Language", std::string("zh-CN")},
      {"utf8", std::string("Grüße, 日本語 ✓")},
      {"embedded zero byte", std::string("a\0b", 3)},
      {"long string", std::string(200000, 'x')},
      {"", 11},
      {std::string(10000, 'k'), 12},
      {std::string("k\0ey", 4), 13},
      {"gold", 14},  // keys are case-sensitive: not "Gold"
      {"quote ' and \"", std::string("both")},
  };
  // All cases are written before the first is read, so keys wrongly treated as equal show up: if
  // "gold" replaced "Gold", the latter would read 14 instead of 0.
  for (const auto& [key, value] : cases) write(store(), key, value);
  for (const auto& [key, value] : cases) EXPECT_TRUE(holds(store(), key, value)) << "before reopen";
  reopen();
  for (const auto& [key, value] : cases) EXPECT_TRUE(holds(store(), key, value)) << "after reopen";
}

enum class Type { Int, Float, String };

// The samples are the same 7 in three types, so a store that converted between types would be
// caught: the string "7" read with getInt must give the default -1, not 7.
Stored sample(Type type) {
  switch (type) {
    case Type::Int: return 7;
    case Type::Float: return 7.0f;
    case Type::String: return std::string("7");
  }
  return 0;
}

// Whether reading `key` with the getter of `type` gives the stored sample
// (true) or the caller's default (false); anything else fails the test.
bool readsSample(const PrefStore& store, const std::string& key, Type type) {
  switch (type) {
    case Type::Int: {
      const std::int32_t got = store.getInt(key, -1);
      EXPECT_TRUE(got == 7 || got == -1) << key << " reads " << got;
      return got == 7;
    }
    case Type::Float: {
      const float got = store.getFloat(key, -1.0f);
      EXPECT_TRUE(got == 7.0f || got == -1.0f) << key << " reads " << got;
      return got == 7.0f;
    }
    case Type::String: {
      const std::string got = store.getString(key, "default");
      EXPECT_TRUE(got == "7" || got == "default") << key << " reads " << got;
      return got == "7";
    }
  }
  return false;
}

TEST_P(PrefValuesTest, AKeyIsReadOnlyAsTheTypeLastSet) {
  const Type types[] = {Type::Int, Type::Float, Type::String};
  // Every key first holds a value of another type, so the last set must
  // replace the type as well as the value.
  auto keyFor = [](Type stored) { return "typed " + std::to_string(static_cast<int>(stored)); };
  for (Type stored : types) {
    // Keys "typed 0" and "typed 1" start as the string "one", and "typed 2" starts as the int 1,
    // so none begins with its final type.
    write(store(), keyFor(stored), stored == Type::String ? Stored(1) : Stored(std::string("one")));
    write(store(), keyFor(stored), sample(stored));
  }
  // Runs all nine pairs of stored and read type; the three that match must give the sample. It
  // calls store() anew at each read, so the second run uses the store that reopen() put in place.
  auto check = [&](const char* when) {
    for (Type stored : types) {
      for (Type read : types) {
        EXPECT_EQ(readsSample(store(), keyFor(stored), read), read == stored)
            << "stored type " << static_cast<int>(stored) << ", read type " << static_cast<int>(read) << ", " << when;
      }
    }
  };
  check("before reopen");
  reopen();
  check("after reopen");
}

TEST_P(PrefValuesTest, HasKeySeesSetKeysAtOnceAndAfterReopen) {
  store().setInt("MapOn", 1);
  EXPECT_TRUE(store().hasKey("MapOn"));
  EXPECT_FALSE(store().hasKey("mapon"));
  EXPECT_FALSE(store().hasKey("MapOn "));
  reopen();
  EXPECT_TRUE(store().hasKey("MapOn"));
  EXPECT_FALSE(store().hasKey("mapon"));
}

TEST(PrefTypeWarning, AMismatchedReadWarnsOncePerKey) {
  auto store = makeMemoryPrefStore();
  store->setString("mismatch one", "text");
  store->setString("mismatch two", "text");
  log::clearCaptured();
  store->getInt("mismatch one", 0);
  store->getFloat("mismatch one", 0.0f);
  store->getInt("mismatch two", 0);
  const std::string& lines = log::captured();
  auto count = [&](const std::string& part) {
    int found = 0;
    for (auto at = lines.find(part); at != std::string::npos; at = lines.find(part, at + 1)) ++found;
    return found;
  };
  // Three mismatched reads give two warnings: the getFloat on "mismatch one" stays silent although
  // it asks for another type than the getInt before it.
  EXPECT_EQ(count("[warning]"), 2) << lines;
  EXPECT_EQ(count("\"mismatch one\""), 1) << lines;
  EXPECT_EQ(count("\"mismatch two\""), 1) << lines;
}

using FileStoreTest = StoreTest;

TEST_F(FileStoreTest, ASetIsReadAtOnceButReachesTheFileOnlyAtCommit) {
  auto store = openPrefStore(file());
  store->setInt("Points", 250);
  EXPECT_EQ(store->getInt("Points", 0), 250);
  RawDb disk(file());
  const std::string query = "SELECT value FROM prefs WHERE key = 'Points'";
  // column() returns an error line when the query fails, so an empty result also shows that the
  // table already exists and just lacks the row.
  EXPECT_TRUE(disk.column(query).empty());
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(disk.column(query), std::vector<std::string>{"250"});
}

TEST_F(FileStoreTest, ClosingTheStoreSavesWhatIsPending) {
  // The temporary store is destroyed at the end of this statement without a commit(), so its
  // destructor has to save before the next line opens the file again.
  openPrefStore(file())->setString("Language", "ja");
  EXPECT_EQ(openPrefStore(file())->getString("Language", "en"), "ja");
}

TEST_F(FileStoreTest, TheFileIsInWalModeWithOneTypedRowPerKey) {
  {
    auto store = openPrefStore(file());
    store->setInt("Gold", 5);
    store->setFloat("Gold", 2.5f);
    store->setString("Name", "x");
  }
  RawDb disk(file());
  EXPECT_EQ(disk.column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // Gold was set as an int and then as a float, and one row remains: type 1 marks the float 2.5,
  // type 2 the string. A set that added a row instead of replacing it would list Gold twice.
  EXPECT_EQ(disk.column("SELECT key || '=' || type || ':' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Gold=1:2.5", "Name=2:x"}));
}

TEST(PrefsFacade, WithoutAStoreCallsGoToMemory) {
  Prefs::use(nullptr);
  Prefs::setInt("facade fallback", 4);
  EXPECT_EQ(Prefs::getInt("facade fallback"), 4);
  EXPECT_TRUE(Prefs::hasKey("facade fallback"));
  EXPECT_TRUE(Prefs::commit());
  EXPECT_TRUE(Prefs::current().path().empty());
}

TEST(PrefsFacade, CallsGoToTheStoreInUseUntilItIsDestroyed) {
  auto store = makeMemoryPrefStore();
  Prefs::use(store.get());
  Prefs::setString("facade routed", "yes");
  Prefs::setFloat("facade float", 0.5f);
  EXPECT_EQ(&Prefs::current(), store.get());
  EXPECT_EQ(store->getString("facade routed", ""), "yes");
  EXPECT_EQ(Prefs::getFloat("facade float"), 0.5f);
  EXPECT_EQ(Prefs::getString("facade missing", "none"), "none");
  // The facade was given a plain pointer, so ownership stays here, and destroying the store must
  // also take it out of use. The next call then lands in a store that never held the key.
  store.reset();
  EXPECT_FALSE(Prefs::hasKey("facade routed")) << "the facade still reads the destroyed store";
}

}  // namespace
}  // namespace engine::storetest
