/*
 * Names a database file in a new directory without creating it, so a test can watch the first
 * opening, and turns query results into text for comparison. A derived fixture must run this SetUp
 * before it uses path().
 */
#pragma once
// A fresh directory per test for real database files, removed afterwards.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "db/connection.hpp"

namespace tarvane::db::testing {

class TempDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // Two random numbers in the name keep tests that run at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("tarvane-db-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path path() const { return dir_ / "tarvane-admin.db"; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Every row of a query as texts ("NULL" for NULL), for comparing whole tables.
inline std::vector<std::vector<std::string>> rows_of(Connection& connection, std::string_view sql) {
  std::vector<std::vector<std::string>> rows;
  auto statement = connection.prepare(sql);
  EXPECT_TRUE(statement.has_value()) << statement.error().message();
  if (!statement) return rows;
  while (*statement->step()) {
    std::vector<std::string> row;
    for (int i = 0; i < statement->column_count(); ++i) {
      // SQLite returns a null pointer for NULL and decimal text for numbers. The text is copied
      // because the pointer holds only until the next step.
      const auto* text = sqlite3_column_text(statement->handle(), i);
      row.emplace_back(text == nullptr ? "NULL" : reinterpret_cast<const char*>(text));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tarvane::db::testing
