#pragma once
// Helpers for the store tests: a scratch directory per test, whole-file
// reads and writes, and a raw look at a preference file that bypasses the
// store under test.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace engine::storetest {

namespace fs = std::filesystem;

// A fresh directory removed after the test, and a clean log capture.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "grimfield-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log::clearCaptured();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }
  fs::path file() const { return dir_ / "prefs.db"; }

 private:
  fs::path dir_;
};

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `dir` whose names contain `part`, sorted.
inline std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& part) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The damaged main files moved aside next to `file` (without companions).
inline std::vector<fs::path> movedAside(const fs::path& file) {
  std::vector<fs::path> main;
  for (const fs::path& path : filesContaining(file.parent_path(), file.filename().string() + ".damaged-")) {
    const std::string name = path.filename().string();
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) main.push_back(path);
  }
  return main;
}

// A direct SQLite connection, for building foreign files and for checking
// what reached the disk.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " in " << sql;
  }

  // The first column of every row, as text; "SQLITE ERROR: ..." on failure.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      return {std::string("SQLITE ERROR: ") + sqlite3_errmsg(db_)};
    }
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    if (code != SQLITE_DONE) rows.push_back(std::string("SQLITE ERROR: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    return rows;
  }

  std::string integrityCheck() {
    std::vector<std::string> rows = column("PRAGMA integrity_check");
    return rows.size() == 1 ? rows.front() : "unexpected result of " + std::to_string(rows.size()) + " rows";
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace engine::storetest
