// The preference store's test fixture: a fresh folder per test and the store's log kept.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/store/PrefStore.h"
#include "support/EngineFixture.h"

namespace snap {

// A fresh folder per test, with everything the store logs kept for checking.
class PrefStoreTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::vector<std::string> warnings;
    log::Sink previousSink;

    void SetUp() override {
        previousSink = log::setSink([this](log::Level level, std::string_view message) {
            if (level != log::Level::Info) warnings.emplace_back(message);
        });
    }
    void TearDown() override { log::setSink(std::move(previousSink)); }

    std::filesystem::path file() const { return dir.path / kPrefStoreFileName; }
    std::unique_ptr<PrefStore> open(PrefStoreSettings settings = {}) {
        return PrefStore::open(file(), settings);
    }

    // Runs an SQL statement on the file behind the store's back.
    void rawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    int rawRowCount() {
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }
    // A store big enough to span many database pages; each key's value names the key.
    void writeManyKeys(int count) {
        auto store = open();
        for (int i = 0; i < count; ++i) store->setString(manyKey(i), manyValue(i));
        ASSERT_TRUE(store->save());
    }
    static std::string manyKey(int i) {
        std::string key = "key";
        key += std::to_string(i);
        return key;
    }
    static std::string manyValue(int i) { return manyKey(i) + std::string(100, 'x'); }
    // Keys of writeManyKeys() a store holds with their right value.
    static int intactManyKeys(const PrefStore& store, int count) {
        int intact = 0;
        for (int i = 0; i < count; ++i) intact += store.getString(manyKey(i)) == manyValue(i);
        return intact;
    }
    bool warned(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace snap
