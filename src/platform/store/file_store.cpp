// The preference file: one SQLite table in WAL mode, read whole at open and
// written once per frame.

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/cached_store.h"
#include "platform/store/damaged_file.h"
#include "platform/store/prefs.h"

namespace engine {
namespace prefstore {
namespace {

namespace fs = std::filesystem;

// How long a statement waits for another process to release the file
// before it fails, in milliseconds. A frame's commit waits only briefly, as
// the frame stalls meanwhile, and tries again at the next frame; opening
// and the last commit before the store closes wait longer.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kFrameBusyTimeoutMs = 5;
constexpr int kCloseBusyTimeoutMs = 10000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// What the table must look like, as listed by kDescribeColumns.
const std::vector<std::string> kExpectedColumns = {"key (primary key)", "type", "value"};
constexpr const char* kDescribeColumns =
    "SELECT name || CASE pk WHEN 0 THEN '' ELSE ' (primary key)' END"
    " FROM pragma_table_info('prefs') ORDER BY cid";
constexpr const char* kListTables =
    "SELECT name FROM sqlite_schema WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a file could not be used. A damaged file holds something that is not
// a sound preference table; it is moved aside rather than used.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
};
using Step = std::optional<OpenFailure>;  // nullopt: the step worked

bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenFailure failureOf(sqlite3* db, int code) { return {isDamage(code), sqlite3_errmsg(db)}; }

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return "[" + text + "]";
}

std::string bytesOf(sqlite3_stmt* row, int column) {
  const void* bytes = sqlite3_column_blob(row, column);
  const int size = sqlite3_column_bytes(row, column);
  return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

Step exec(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failureOf(db, code);
  return std::nullopt;
}

Step prepare(sqlite3* db, const char* sql, StatementHandle& statement) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  if (code != SQLITE_OK) return failureOf(db, code);
  return std::nullopt;
}

// Runs a query whose rows are one text column each.
Step textRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  StatementHandle statement;
  if (Step failure = prepare(db, sql, statement)) return failure;
  int code;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(bytesOf(statement.get(), 0));
  if (code != SQLITE_DONE) return failureOf(db, code);
  return std::nullopt;
}

// The full check, not the quick one: the quick one does not compare the
// key index with the rows, and a key missing from it reads as never stored
// and takes a second row on its next write.
Step checkIntegrity(sqlite3* db) {
  std::vector<std::string> problems;
  if (Step failure = textRows(db, "PRAGMA integrity_check", problems)) return failure;
  if (problems == std::vector<std::string>{"ok"}) return std::nullopt;
  return OpenFailure{true, "integrity check failed: " + (problems.empty() ? "no result" : problems.front())};
}

// An empty database becomes ours; one with any other table is someone else's.
Step checkShape(sqlite3* db) {
  std::vector<std::string> tables;
  if (Step failure = textRows(db, kListTables, tables)) return failure;
  if (tables.empty()) return std::nullopt;
  if (tables != std::vector<std::string>{"prefs"}) return OpenFailure{true, "holds foreign tables " + joined(tables)};
  std::vector<std::string> columns;
  if (Step failure = textRows(db, kDescribeColumns, columns)) return failure;
  if (columns == kExpectedColumns) return std::nullopt;
  return OpenFailure{true, "table prefs has columns " + joined(columns) + " instead of " + joined(kExpectedColumns)};
}

Step configure(sqlite3* db, const fs::path& file) {
  std::vector<std::string> mode;
  if (Step failure = textRows(db, "PRAGMA journal_mode=WAL", mode)) return failure;
  if (mode != std::vector<std::string>{"wal"}) {
    log::warning("preference file ", file, " cannot use WAL mode (", joined(mode), "); commits get slower");
  }
  // Progress must survive a power cut, not only a crash.
  if (Step failure = exec(db, "PRAGMA synchronous=FULL")) return failure;
  return exec(db, kCreateTable);
}

// SQLite keeps a NaN as NULL, so a NULL float is read back as NaN.
std::optional<Value> decodeValue(sqlite3_stmt* row) {
  const int storage = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case static_cast<int>(ValueType::Int): {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (storage != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return Value(static_cast<std::int32_t>(value));
    }
    case static_cast<int>(ValueType::Float):
      if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
      return Value(static_cast<float>(sqlite3_column_double(row, 2)));
    case static_cast<int>(ValueType::String):
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
      return Value(bytesOf(row, 2));
  }
  return std::nullopt;
}

int bindValue(sqlite3_stmt* statement, const Value& value) {
  const int code = sqlite3_bind_int(statement, 2, static_cast<int>(typeOf(value)));
  if (code != SQLITE_OK) return code;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(statement, 3, *number);
  if (const auto* real = std::get_if<float>(&value)) return sqlite3_bind_double(statement, 3, *real);
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

using Row = std::pair<std::string, Value>;

void createParentDirectory(const fs::path& file) {
  std::error_code ignored;  // a missing directory shows up as a failed open
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
}

// The rows of an open connection; rows that do not decode are skipped with
// a warning.
Step readRows(sqlite3* db, const fs::path& file, std::vector<Row>& rows) {
  StatementHandle select;
  if (Step failure = prepare(db, kSelectAll, select)) return failure;
  int code;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = bytesOf(select.get(), 0);
    if (std::optional<Value> value = decodeValue(select.get())) {
      rows.emplace_back(std::move(key), std::move(*value));
    } else {
      log::warning("preference file ", file, ": ignoring unreadable value of \"", key, "\"");
    }
  }
  if (code != SQLITE_DONE) return failureOf(db, code);
  return std::nullopt;
}

// Refuses a foreign file before SQLite opens it: given a "-wal" next to it,
// SQLite would rewrite the "-shm" before it found out.
Step checkHeader(const fs::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";  // with its zero byte: 16 bytes
  std::ifstream in(file, std::ios::binary);
  char start[sizeof kHeader] = {};
  in.read(start, sizeof start);
  const std::streamsize got = in.gcount();
  if (got == 0) return std::nullopt;  // absent, empty or unreadable: SQLite decides
  if (got == sizeof start && std::memcmp(start, kHeader, sizeof kHeader) == 0) return std::nullopt;
  return OpenFailure{true, "file is not a database (no SQLite header)"};
}

// The connection keeps the file as it found it until the file is known to
// be ours: no checkpoint on close, so a damaged file moves aside untouched.
Step connect(const fs::path& file, DbHandle& db) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (code != SQLITE_OK) return OpenFailure{false, raw ? sqlite3_errmsg(raw) : "out of memory"};
  if (sqlite3_db_readonly(raw, "main") == 1) return OpenFailure{false, "the file is read-only"};
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return std::nullopt;
}

Step checkFile(sqlite3* db) {
  for (auto check : {checkIntegrity, checkShape}) {
    if (Step failure = check(db)) return failure;
  }
  return std::nullopt;
}

// Opens `file` for writing, checks it and reads its rows.
Step openForWriting(const fs::path& file, DbHandle& db, std::vector<Row>& rows) {
  if (Step failure = checkHeader(file)) return failure;
  if (Step failure = connect(file, db)) return failure;
  if (Step failure = checkFile(db.get())) return failure;
  if (Step failure = configure(db.get(), file)) return failure;
  if (Step failure = readRows(db.get(), file, rows)) return failure;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

// Whether `path` exists and holds bytes; `unknown` is set when that
// cannot be told.
bool holdsBytes(const fs::path& path, bool& unknown) {
  std::error_code ec;
  const bool found = fs::exists(path, ec);
  unknown = unknown || static_cast<bool>(ec);
  if (!found) return false;
  const std::uintmax_t size = fs::file_size(path, ec);
  unknown = unknown || static_cast<bool>(ec);
  return !ec && size > 0;
}

// `file` as an SQLite URI; the characters a URI gives a meaning are escaped.
std::string uriOf(const fs::path& file, std::string_view query) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 0xf]};
    } else {
      uri += c;
    }
  }
  return uri += query;
}

// What a file that cannot be written holds, read without changing it. A
// file whose log ("-wal") holds commits must be read with it, so without a
// readable log the contents count as unknown.
std::optional<std::vector<Row>> readWithoutWriting(const fs::path& file) {
  bool unknown = false;
  std::error_code ec;
  const bool fileExists = fs::exists(file, ec);
  const bool logExists = holdsBytes(fs::path(file.string() + "-wal"), unknown);
  if (unknown || ec) return std::nullopt;
  if (!fileExists) return std::vector<Row>{};
  if (checkHeader(file)) return std::nullopt;
  // Read-only with its log first; a file without a log also opens as
  // immutable, which needs no "-shm" where none can be made.
  for (const std::string& name : {uriOf(file, ""), uriOf(file, "?immutable=1")}) {
    if (logExists && name.ends_with("immutable=1")) break;
    sqlite3* raw = nullptr;
    DbHandle db;
    const int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(raw);
    std::vector<Row> rows;
    if (code == SQLITE_OK && !checkFile(raw) && !readRows(raw, file, rows)) return rows;
  }
  return std::nullopt;
}

// The store behind the game's progress. While the file cannot be written
// (an unwritable or missing place, a full disk, a lock held by another
// process) every change waits in memory and each commit tries again; the
// first one that reaches the file saves them all.
class FilePrefStore final : public CachedPrefStore {
 public:
  explicit FilePrefStore(fs::path file) : file_(std::move(file)) {}

  ~FilePrefStore() override {
    // A lock held by another process gets a long wait at the end, rather
    // than the run's last changes lost.
    if (db_) sqlite3_busy_timeout(db_.get(), kCloseBusyTimeoutMs);
    if (table().pendingKeys().empty() || commit()) return;
    log::error("preference file ", file_, ": ", table().pendingKeys().size(), " changes were never saved");
  }

  // Opens the file for writing and takes in its rows.
  Step open() {
    DbHandle db;
    std::vector<Row> rows;
    if (Step failure = openForWriting(file_, db, rows)) return failure;
    return attach(std::move(db), std::move(rows));
  }

  // The file cannot be written now: start from what it holds, if that can be
  // read, and keep trying at each commit.
  void detach(const std::string& reason) {
    std::optional<std::vector<Row>> rows = readWithoutWriting(file_);
    contentsKnown_ = rows.has_value();
    const std::string start = !rows          ? "cannot read the file and starts from defaults"
                              : rows->empty() ? "starts from defaults"
                                              : "starts from what the file holds (" + std::to_string(rows->size()) + " keys)";
    if (rows) {
      for (Row& row : *rows) table().load(std::move(row.first), std::move(row.second));
    }
    lastFailure_ = reason;
    log::error("cannot write preference file ", file_, ": ", reason, "; this run ", start,
               ", keeps its changes in memory and saves them as soon as the file can be written");
  }

  bool commit() override {
    if (!db_ && !reopen()) {
      reportFailedCommit(lastFailure_);
      return false;
    }
    if (table().pendingKeys().empty()) return true;
    if (std::optional<std::string> failure = writePending()) {
      reportFailedCommit(*failure);
      return false;
    }
    table().clearPending();
    reportRecovery();
    return true;
  }

  bool isSaving() const override { return db_ && failedCommits_ == 0; }

  const fs::path& path() const override { return file_; }

 private:
  // Rows of keys changed in this run keep this run's values.
  Step attach(DbHandle db, std::vector<Row> rows) {
    if (!contentsKnown_ && !rows.empty()) {
      givenUp_ = true;
      return OpenFailure{false, "it holds preferences this run could not read when it started; they are kept as "
                                "they are and this run's changes are not saved"};
    }
    for (Row& row : rows) {
      if (!isPending(row.first)) table().load(std::move(row.first), std::move(row.second));
    }
    sqlite3_busy_timeout(db.get(), kFrameBusyTimeoutMs);
    StatementHandle upsert;
    if (Step failure = prepare(db.get(), kUpsert, upsert)) return failure;
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    contentsKnown_ = true;
    return std::nullopt;
  }

  bool reopen() {
    if (givenUp_) return false;
    createParentDirectory(file_);
    if (Step failure = open()) {
      lastFailure_ = failure->reason;
      if (failure->damaged) givenUp_ = true;  // moved aside only at start, where the player has lost nothing yet
      return false;
    }
    return true;
  }

  bool isPending(const std::string& key) const {
    const auto& pending = table().pendingKeys();
    return std::find(pending.begin(), pending.end(), key) != pending.end();
  }

  // nullopt when every pending row is in the file; otherwise SQLite's reason.
  std::optional<std::string> writePending() {
    sqlite3* db = db_.get();
    bool written = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto key = table().pendingKeys().begin(); written && key != table().pendingKeys().end(); ++key) {
      written = writeRow(*key);
    }
    written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (written) return std::nullopt;
    std::string reason = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
  }

  bool writeRow(const std::string& key) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_reset(statement);
    const bool bound = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
                           SQLITE_OK &&
                       bindValue(statement, *table().find(key)) == SQLITE_OK;
    const bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
  }

  // One line per run of failures: a full disk fails every frame.
  void reportFailedCommit(const std::string& reason) {
    if (failedCommits_++ > 0) return;
    const std::size_t pending = table().pendingKeys().size();
    log::error("cannot save preferences to ", file_, ": ", reason, "; ",
               pending > 0 ? "keeping " + std::to_string(pending) + " changes" : "changes are kept",
               " to retry at the next commit");
  }

  void reportRecovery() {
    if (failedCommits_ == 0) return;
    log::info("saved preferences to ", file_, " again after ", failedCommits_, " failed commits");
    failedCommits_ = 0;
  }

  fs::path file_;
  DbHandle db_;  // null while the file cannot be written; declared before upsert_, so the statement is finalized first
  StatementHandle upsert_;
  std::string lastFailure_;    // why the file could not be opened, while db_ is null
  bool contentsKnown_ = true;  // false: the file may hold values this run never read
  bool givenUp_ = false;       // the file must not be written in this run
  int failedCommits_ = 0;
};

// Moves a damaged file aside so a fresh one can take its place.
Step moveDamagedAside(const fs::path& file, const std::string& reason) {
  std::string moveError;
  std::optional<fs::path> movedTo = moveAside(file, moveError);
  if (!movedTo) return OpenFailure{false, "damaged (" + reason + ") and cannot be moved aside: " + moveError};
  log::error("preference file ", file, " is damaged (", reason, "); moved it to ", *movedTo,
             " and starting with empty preferences");
  return std::nullopt;
}

}  // namespace
}  // namespace prefstore

std::unique_ptr<PrefStore> openPrefStore(const std::filesystem::path& file) {
  using namespace prefstore;
  createParentDirectory(file);
  auto store = std::make_unique<FilePrefStore>(file);
  Step failure = store->open();
  if (failure && failure->damaged) {
    failure = moveDamagedAside(file, failure->reason);
    if (!failure) failure = store->open();
  }
  if (failure) store->detach(failure->reason);
  return store;
}

}  // namespace engine
