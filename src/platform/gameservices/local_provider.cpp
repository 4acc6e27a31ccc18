// The local provider: reports kept in an SQLite file of its own.

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "platform/gameservices/gameservices.h"
#include "platform/log/log.h"
#include "platform/store/damaged_file.h"

namespace engine::gameservices {
namespace {

// A static inside the function, returned by reference, lets use() assign the very pointer that
// current() reads. Nothing here deletes the provider, so whoever calls use() keeps ownership and
// has to keep it alive while it is in use.
Provider*& currentProvider() {
  static Provider* provider = nullptr;
  return provider;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL);";

// Owns one connection. sqlite3_close accepts null, and an open that fails can still leave a handle
// to close, which the destructor covers. A copy would close the same handle twice, so pass it by
// reference or in its unique_ptr.
struct Db {
  sqlite3* handle = nullptr;
  ~Db() { sqlite3_close(handle); }
};

bool exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
  if (!ok) log::error("game services: ", error ? error : "unknown error", " in ", sql);
  sqlite3_free(error);
  return ok;
}

// Opens `file` with its tables, or nullopt when it is not a sound database.
bool openSound(const std::string& file, Db& db) {
  // SQLite puts off reading the file's contents, so a damaged file can open without error and show
  // its damage only in the check below.
  if (sqlite3_open_v2(file.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  // Waits up to 2 seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db.handle, 2000);
  sqlite3_stmt* check = nullptr;
  // A sound database answers with the single row "ok"; otherwise the first row describes a
  // problem. The && order matters: the column may be read only after a step that gave a row.
  bool sound = sqlite3_prepare_v2(db.handle, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
               sqlite3_step(check) == SQLITE_ROW &&
               std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  // Finalized before the journal mode changes, as a statement still reading would stand in the
  // way; sqlite3_close also refuses to close while a statement is open.
  sqlite3_finalize(check);
  return sound && exec(db.handle, "PRAGMA journal_mode=WAL") && exec(db.handle, kSchema);
}

// Reports pass through submit(), which either parks them in waiting_ during a sign-in or settles
// them at once and queues the result in due_. Only update() runs callbacks, so no caller is called
// back from inside its own request.
class LocalProvider final : public Provider {
 public:
  explicit LocalProvider(std::unique_ptr<Db> db) : db_(std::move(db)) {}

  void configure(Settings settings) override { settings_ = std::move(settings); }
  const Settings& settings() const override { return settings_; }

  // While a request is under way, further calls join it without restarting its delay. After a
  // failure a call starts a new request, so sign-in can be tried again.
  void authenticate(Done done) override {
    if (state_ == SignIn::SignedIn) return later(std::move(done), true);
    if (state_ != SignIn::Asking) {
      state_ = SignIn::Asking;
      // No clock is at hand here; the empty deadline tells the next update() to set it.
      answerAt_.reset();
    }
    signInCallbacks_.push_back(std::move(done));
  }

  bool isSignedIn() const override { return state_ == SignIn::SignedIn; }

  void reportProgress(const std::string& id, double percent, Done done) override {
    // 120 is kept as 100 and -5 as 0.
    submit({Report::Progress, id, std::clamp(percent, 0.0, 100.0), std::move(done)});
  }

  void reportScore(long long score, const std::string& board, Done done) override {
    submit({Report::Score, board, static_cast<double>(score), std::move(done)});
  }

  double progressOf(const std::string& id) const override {
    sqlite3_stmt* q = nullptr;
    double percent = 0;
    if (sqlite3_prepare_v2(db_->handle, "SELECT percent FROM achievements WHERE id = ?", -1, &q, nullptr) == SQLITE_OK) {
      // Parameters are numbered from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite take
      // its own copy of the text.
      sqlite3_bind_text(q, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW) percent = sqlite3_column_double(q, 0);
    }
    sqlite3_finalize(q);
    return percent;
  }

  // Each report is a row of its own, so equal scores appear as often as they were reported.
  std::vector<long long> topScores(const std::string& board, int count) const override {
    std::vector<long long> scores;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_->handle, "SELECT score FROM scores WHERE board = ? ORDER BY score DESC LIMIT ?", -1, &q,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, board.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(q, 2, count);
      while (sqlite3_step(q) == SQLITE_ROW) scores.push_back(sqlite3_column_int64(q, 0));
    }
    sqlite3_finalize(q);
    return scores;
  }

  void update(double now) override {
    // Comes before the callbacks so that the sign-in's answer, and the results of reports that
    // waited for it, go out in this same update.
    if (state_ == SignIn::Asking) answerSignIn(now);
    // The list is moved out first because a callback may make new requests, which append to due_
    // and would upset the loop. Their results go out in the next update.
    auto due = std::move(due_);
    due_.clear();
    for (auto& [done, ok] : due)
      if (done) done(ok);
  }

 private:
  enum class SignIn { SignedOut, Asking, SignedIn, Failed };
  struct Report {
    enum Kind { Progress, Score } kind;
    std::string id;
    double value;
    Done done;
  };

  void later(Done done, bool ok) { due_.emplace_back(std::move(done), ok); }

  void submit(Report report) {
    if (state_ == SignIn::Asking) return waiting_.push_back(std::move(report));
    // keep() runs only when signed in; otherwise nothing is written and the callback gets false.
    const bool ok = state_ == SignIn::SignedIn && keep(report);
    later(std::move(report.done), ok);
  }

  void answerSignIn(double now) {
    // The delay counts from the first update after the request: seen at 12.0 with a delay of 1.0,
    // it is answered from 13.0 on.
    if (!answerAt_) answerAt_ = now + settings_.signInSeconds;
    // The tiny tolerance stops rounding in the sum from putting the answer off by a frame.
    if (now + 1e-9 < *answerAt_) return;
    // The state has to change before the waiting reports are submitted again, or submit() would
    // park them once more.
    state_ = settings_.signInFails ? SignIn::Failed : SignIn::SignedIn;
    log::info(state_ == SignIn::SignedIn ? "game services: signed in as the local player"
                                         : "game services: sign-in failed");
    // Queued ahead of the waiting reports' results, so the game hears of the sign-in first.
    for (Done& done : signInCallbacks_) later(std::move(done), state_ == SignIn::SignedIn);
    signInCallbacks_.clear();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (Report& report : waiting) submit(std::move(report));
  }

  bool keep(const Report& report) {
    sqlite3_stmt* q = nullptr;
    // With 60 stored, a report of 40 leaves max(60, 40) = 60. Here percent is the stored value and
    // excluded.percent the new one.
    const char* sql = report.kind == Report::Progress
                          ? "INSERT INTO achievements (id, percent) VALUES (?1, ?2) "
                            "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent)"
                          : "INSERT INTO scores (board, score) VALUES (?1, ?2)";
    bool ok = sqlite3_prepare_v2(db_->handle, sql, -1, &q, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(q, 1, report.id.c_str(), -1, SQLITE_TRANSIENT);
      if (report.kind == Report::Progress) sqlite3_bind_double(q, 2, report.value);
      else sqlite3_bind_int64(q, 2, static_cast<long long>(report.value));
      // With no transaction open, SQLite commits the statement by itself, so SQLITE_DONE means
      // that the report is stored.
      ok = sqlite3_step(q) == SQLITE_DONE;
    }
    sqlite3_finalize(q);
    if (!ok) log::error("game services: a report could not be kept: ", sqlite3_errmsg(db_->handle));
    return ok;
  }

  std::unique_ptr<Db> db_;
  Settings settings_;
  SignIn state_ = SignIn::SignedOut;
  // Empty from a request until the first update that sees it.
  std::optional<double> answerAt_;
  std::vector<Done> signInCallbacks_;
  std::vector<Report> waiting_;
  std::vector<std::pair<Done, bool>> due_;
};

}  // namespace

void Provider::use(Provider* provider) { currentProvider() = provider; }
Provider* Provider::current() { return currentProvider(); }

std::unique_ptr<Provider> Provider::inMemory() {
  auto db = std::make_unique<Db>();
  if (!openSound(":memory:", *db)) return nullptr;
  return std::make_unique<LocalProvider>(std::move(db));
}

std::unique_ptr<Provider> Provider::openFile(const std::filesystem::path& file) {
  auto db = std::make_unique<Db>();
  if (openSound(file.string(), *db)) return std::make_unique<LocalProvider>(std::move(db));
  // The connection has to be closed before its file is moved.
  db.reset();
  std::string error;
  if (auto kept = prefstore::moveAside(file, error))
    log::error("game services: ", file.string(), " is damaged; kept as ", kept->string(), ", starting afresh");
  else
    log::error("game services: ", file.string(), " is damaged and cannot be moved aside (", error, ")");
  db = std::make_unique<Db>();
  // After a successful move this creates a new file; after a failed one it tries the same file
  // again.
  if (openSound(file.string(), *db)) return std::make_unique<LocalProvider>(std::move(db));
  log::error("game services: ", file.string(), " cannot be opened; achievements and scores are not kept this run");
  return inMemory();
}

}  // namespace engine::gameservices
