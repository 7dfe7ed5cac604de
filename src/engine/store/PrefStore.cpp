#include "engine/store/PrefStore.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/store/PrefStoreInUse.h"
#include "engine/store/StorePages.h"

namespace snap {
namespace fs = std::filesystem;
using store::StoredColumn;
using store::StoredRow;

namespace {

// In the browser the file lives in memory until the page copies it into its lasting storage
// (IndexedDB): every completed save asks it to (Module.persistSaves, from the page).
void persistSavedFile() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.persistSaves) Module.persistSaves();
    });
#endif
}

// The kind column. Stored numbers: keep them stable, old files carry them.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// The value column has no declared type, so SQLite keeps each value in the type it was bound with.
// A text "12" stays text, which the type checks in readValue rely on.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kCorruptTag = ".corrupt-";
// A second corruption within the same second gets "-2", "-3", ... after the time.
constexpr int kMaxMoveAsideTries = 100;

// An SQLite call that did not succeed: which step, SQLite's code and its message.
struct SqlFailure : std::runtime_error {
    int code;
    SqlFailure(int c, const std::string& what) : std::runtime_error(what), code(c) {}
};

// Null conn means SQLite could not even allocate a connection, so only the general text for rc is
// available. The code travels in the exception because openOrRecover picks its recovery path from
// it.
[[noreturn]] void fail(sqlite3* conn, int rc, const std::string& step) {
    const char* message = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
    throw SqlFailure(rc, step + ": " + message);
}

// Accepts SQLITE_OK alone. Results of sqlite3_step are SQLITE_ROW or SQLITE_DONE on success, so
// run, query and loadAll test those themselves.
void check(sqlite3* conn, int rc, const std::string& step) {
    if (rc != SQLITE_OK) fail(conn, rc, step);
}

bool isDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code) {
    // Extended result codes are on, so the low byte holds the primary code: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool sameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats: -0 differs from 0 and a NaN equals itself.
    if (auto* fa = std::get_if<float>(&a)) return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

bool existsAt(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present. A lookup that
    // fails for another reason, such as a denied folder, counts as absent.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// "file:" URI of a path, for the read-only open modes; '%', '?' and '#' must be escaped.
std::string fileUri(const fs::path& p, const char* query) {
    std::string uri = "file:";
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    for (char c : (ec ? p : full).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            // Two hex digits, high half first: '#' is 0x23 and becomes "%23". Left bare, it would
            // end the path part of the URI, and '?' would start the query too early.
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// One stored row read back, or the reason it cannot be one of ours.
struct RowValue {
    // Set when the row is usable; otherwise problem says why not. A stored NaN is a set value, not
    // an empty one.
    std::optional<PrefStore::Value> value;
    std::string problem;
};

std::string columnText(sqlite3_stmt* row, int column) {
    // The text is fetched before its byte count, because fetching may convert the column and
    // change its length. Using the count keeps texts with embedded zero bytes whole; SQL NULL
    // gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

StoredColumn columnAt(sqlite3_stmt* row, int column) {
    StoredColumn c;
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            c.type = StoredColumn::Type::Integer;
            c.integer = sqlite3_column_int64(row, column);
            break;
        case SQLITE_FLOAT:
            c.type = StoredColumn::Type::Real;
            c.real = sqlite3_column_double(row, column);
            break;
        case SQLITE_TEXT:
            c.type = StoredColumn::Type::Text;
            c.bytes = columnText(row, column);
            break;
        case SQLITE_BLOB: {
            c.type = StoredColumn::Type::Blob;
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, column));
            if (blob) c.bytes.assign(blob, static_cast<size_t>(sqlite3_column_bytes(row, column)));
            break;
        }
        default:
            break;
    }
    return c;
}

StoredRow rowAt(sqlite3_stmt* row) {
    return {0, 0, columnAt(row, 0), columnAt(row, 1), columnAt(row, 2)};
}

std::string describe(const StoredColumn& c) {
    switch (c.type) {
        case StoredColumn::Type::Integer:
            return std::to_string(c.integer);
        case StoredColumn::Type::Real:
            return std::to_string(c.real);
        case StoredColumn::Type::Text:
            return "'" + c.bytes + "'";
        case StoredColumn::Type::Blob:
            return "a blob";
        case StoredColumn::Type::Null:
            break;
    }
    return "null";
}

RowValue readInt(const StoredColumn& c) {
    if (c.type != StoredColumn::Type::Integer) return {{}, "kind int expects an integer value"};
    if (c.integer < std::numeric_limits<int>::min() || c.integer > std::numeric_limits<int>::max())
        return {{}, "integer " + std::to_string(c.integer) + " is out of the 32-bit range"};
    return {static_cast<int>(c.integer), {}};
}

RowValue readFloat(const StoredColumn& c) {
    if (c.type == StoredColumn::Type::Null) return {std::numeric_limits<float>::quiet_NaN(), {}};
    if (c.type != StoredColumn::Type::Real && c.type != StoredColumn::Type::Integer)
        return {{}, "kind float expects a number"};
    const double v = c.type == StoredColumn::Type::Real ? c.real : static_cast<double>(c.integer);
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        return {{}, "number " + std::to_string(v) + " is out of the float range"};
    return {static_cast<float>(v), {}};
}

RowValue readValue(const StoredRow& row) {
    const int kind =
        row.kind.type == StoredColumn::Type::Integer && row.kind.integer >= 0 && row.kind.integer <= 2
            ? static_cast<int>(row.kind.integer)
            : -1;
    switch (static_cast<Kind>(kind)) {
        case Kind::Int:
            return readInt(row.value);
        case Kind::Float:
            return readFloat(row.value);
        case Kind::Text:
            if (row.value.type != StoredColumn::Type::Text) return {{}, "kind text expects a text value"};
            return {row.value.bytes, {}};
    }
    return {{}, "unknown kind " + describe(row.kind) + " (expected 0 int, 1 float or 2 text)"};
}

// Adds one row to `values`, or reports it and lists it in `bad`.
void takeRow(const fs::path& file, const StoredRow& row, std::map<std::string, PrefStore::Value>& values,
             std::set<std::string>& bad) {
    RowValue read = readValue(row);
    if (read.value) {
        values.emplace(row.key.bytes, std::move(*read.value));
    } else if (bad.insert(row.key.bytes).second) {
        log::warning(file.string() + ": key \"" + row.key.bytes + "\" left out: " + read.problem);
    }
}

// Larger than any store of ours by far: a file this big is not read into memory for salvage.
constexpr std::uintmax_t kMaxSalvagedFileBytes = 64u << 20;

std::string readWholeFile(const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(file, ec) > kMaxSalvagedFileBytes || ec) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The SQLite connection and its prepared statements; everything that touches the library.
struct PrefStore::Db {
    sqlite3* conn = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        // Statements go before the connection they belong to. Those not prepared, as after
        // openReadOnly or a failed open, are null, and finalizing null does nothing.
        for (sqlite3_stmt* s : {selectAll, upsert, deleteOne, deleteAll, begin, commit}) sqlite3_finalize(s);
        sqlite3_close_v2(conn);
    }

    void connect(const std::string& name, int flags) {
        const int rc = sqlite3_open_v2(name.c_str(), &conn, flags, nullptr);
        // sqlite3_open_v2 usually hands back a connection even when it fails. It is kept in conn
        // so the message can be read from it and the destructor closes it.
        if (conn) sqlite3_extended_result_codes(conn, 1);
        check(conn, rc, "open");
        // Until the file proved sound, closing must not delete its log: a broken store is moved
        // aside with its -wal and -shm as they were.
        keepLogOnClose(true);
    }

    void keepLogOnClose(bool keep) {
        int flag = keep ? 1 : 0;
        sqlite3_file_control(conn, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    // Runs a statement and answers the first column of its first row ("" when none).
    std::string query(const char* sql) {
        sqlite3_stmt* s = nullptr;
        check(conn, sqlite3_prepare_v2(conn, sql, -1, &s, nullptr), sql);
        const int rc = sqlite3_step(s);
        std::string first = rc == SQLITE_ROW ? columnText(s, 0) : std::string();
        // Finalized before the error test, so a throw does not leak the statement. One step is
        // enough here: each caller needs at most the first row.
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(conn, rc, sql);
        return first;
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        check(conn, sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), sql);
        return s;
    }

    // Steps a reused statement to its end and makes it ready for the next use.
    void run(sqlite3_stmt* s, const char* step) {
        const int rc = sqlite3_step(s);
        // Reset also ends a failed statement, so it can be used again by the next save. Clearing
        // the bindings drops the pointers that bindText left pointing at the caller's strings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) fail(conn, rc, step);
    }

    void openReadWrite(const fs::path& file, const PrefStoreSettings& settings) {
        connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_db_readonly(conn, "main") == 1)
            throw SqlFailure(SQLITE_READONLY, "the file is read-only");
        check(conn, sqlite3_busy_timeout(conn, settings.busyTimeoutMs), "busy timeout");
        // The first statement that reads the file: "file is not a database" shows up here.
        const std::string mode = query("PRAGMA journal_mode=WAL");
        if (mode != "wal") log::info(file.string() + ": write-ahead log unavailable, journal mode " + mode);
        query(settings.syncFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // The full check: quick_check does not compare the key index with the table, and a store
        // whose index misses rows takes saves it cannot read back. The game's store is small
        // enough for the full check to stay under a millisecond.
        const std::string integrity = query("PRAGMA integrity_check");
        if (integrity != "ok") throw SqlFailure(SQLITE_CORRUPT, "integrity check: " + integrity);
        query(kCreateTable);
        prepareAll();
        keepLogOnClose(false);
    }

    void openReadOnly(const std::string& uri) {
        connect(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        // Only the reading statement exists on this connection, so loadAll is the one operation it
        // supports; write and erase need openReadWrite.
        selectAll = prepare(kSelectAll);
    }

    void prepareAll() {
        selectAll = prepare(kSelectAll);
        upsert = prepare(kUpsert);
        deleteOne = prepare(kDeleteOne);
        deleteAll = prepare(kDeleteAll);
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
    }

    // After a failed save; SQLite may already have rolled back by itself.
    void rollbackIfOpen(const fs::path& file) {
        // Autocommit is on when no transaction is open, for instance when BEGIN itself failed; a
        // ROLLBACK would then be an error of its own.
        if (sqlite3_get_autocommit(conn)) return;
        const int rc = sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            log::warning(file.string() + ": rollback after a failed save: " + sqlite3_errmsg(conn));
    }

    // Every row of the table into `values`; rows that cannot be ours are reported and listed in
    // `bad`. A read that fails part way keeps the rows before the failure, then throws.
    void loadAll(const fs::path& file, std::map<std::string, Value>& values, std::set<std::string>& bad) {
        int rc;
        while ((rc = sqlite3_step(selectAll)) == SQLITE_ROW) takeRow(file, rowAt(selectAll), values, bad);
        sqlite3_reset(selectAll);
        if (rc != SQLITE_DONE) fail(conn, rc, "reading the stored values");
    }

    // Copies the write-ahead log into the file (and syncs it), then empties the log: the file alone
    // is a whole save, even if a backup or a sync takes it without its -wal, and no log is left
    // whose pages could be laid over an older copy of the file brought back beside it. Answers
    // what kept the checkpoint from completing, "" when it did.
    std::string checkpoint() {
        int logFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
        if (rc != SQLITE_OK) return sqlite3_errmsg(conn);
        if (copied < logFrames) return "a reader holds " + std::to_string(logFrames - copied) + " log pages";
        return {};
    }

    void bindText(sqlite3_stmt* s, int index, const std::string& text) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so text must
        // stay alive and unchanged until run has stepped the statement.
        check(conn, sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC),
              "binding a text");
    }
    void bindInt(sqlite3_stmt* s, int index, int v) {
        check(conn, sqlite3_bind_int(s, index, v), "binding an int");
    }

    void bindValue(const std::string& key, const Value& v) {
        bindText(upsert, 1, key);
        if (auto* i = std::get_if<int>(&v)) {
            bindInt(upsert, 2, static_cast<int>(Kind::Int));
            bindInt(upsert, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            bindInt(upsert, 2, static_cast<int>(Kind::Float));
            check(conn, sqlite3_bind_double(upsert, 3, *f), "binding a float");  // NaN binds as NULL
        } else {
            bindInt(upsert, 2, static_cast<int>(Kind::Text));
            bindText(upsert, 3, std::get<std::string>(v));
        }
    }

    void write(const std::string& key, const Value& v) {
        bindValue(key, v);
        run(upsert, "writing a value");
    }

    void erase(const std::string& key) {
        // Deleting a key that has no row still succeeds, so a key set and deleted between two
        // saves needs no special case.
        bindText(deleteOne, 1, key);
        run(deleteOne, "deleting a key");
    }
};

namespace {

// Renames <file> and its side files to "<file>.corrupt-<UTC time>[-n]"; answers the new name. A
// rollback journal left beside a fresh file would be played into it, so it goes along too.
std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
    const std::string base = file.string() + kCorruptTag + utcStamp();
    fs::path target = base;
    for (int n = 2; existsAt(target) && n <= kMaxMoveAsideTries; ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        why = "cannot move it aside to " + target.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (!existsAt(withSuffix(file, side))) continue;
        fs::rename(withSuffix(file, side), withSuffix(target, side), ec);
        if (ec) log::warning(withSuffix(file, side).string() + ": cannot move it aside: " + ec.message());
    }
    return target;
}

}  // namespace

PrefStore::PrefStore(fs::path file, PrefStoreSettings settings)
    : path_(std::move(file)), settings_(settings) {
    takeLock();
    openOrRecover();
}

// Defined here because destroying the unique_ptr needs the complete Db, which the header only
// declares.
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, PrefStoreSettings settings) {
    return std::make_unique<PrefStore>(file, settings);
}

void PrefStore::takeLock() {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    lock_ = store::StoreLock::acquire(path_);
    if (lock_.state() == store::StoreLock::State::HeldByAnotherProcess)
        throw PrefStoreInUse(path_, lock_.file());
}

void PrefStore::openOrRecover() {
    std::string reason;
    if (tryOpen(reason)) return;
    if (isBusy(lastOpenCode_)) {
        enterMemoryOnly(reason + "; another process is using it");
        return;
    }
    if (!existsAt(path_)) {
        enterMemoryOnly("cannot create it: " + reason);
        return;
    }
    log::warning(path_.string() + ": preference store unreadable (" + reason + ")");
    std::string moveProblem;
    movedAside_ = moveAside(path_, moveProblem);
    if (!movedAside_) {
        enterMemoryOnly(moveProblem);
        return;
    }
    log::warning(path_.string() + ": moved aside to " + movedAside_->string() + "; starting a fresh store");
    if (!tryOpen(reason)) {
        enterMemoryOnly("cannot create a fresh store: " + reason);
        return;
    }
    carryOver(salvage(*movedAside_, reportedRows_));
}

// Whatever the old file still holds goes on in the fresh one, written at once: the player loses
// only the rows that were damaged.
void PrefStore::carryOver(std::map<std::string, Value> values) {
    for (auto& [key, value] : values) dirty_.insert(key);
    values_ = std::move(values);
    log::warning(path_.string() + ": " + std::to_string(values_.size()) + " keys salvaged from " +
                 movedAside_->string());
    save();
}

bool PrefStore::tryOpen(std::string& reason) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    auto db = std::make_unique<Db>();
    try {
        db->openReadWrite(path_, settings_);
        db->loadAll(path_, values_, reportedRows_);
        dirty_ = reportedRows_;
        // A killed game may have left its last save in the log alone.
        const std::string problem = db->checkpoint();
        if (!problem.empty()) log::info(path_.string() + ": checkpoint at open: " + problem);
        db_ = std::move(db);
        return true;
    } catch (const SqlFailure& e) {
        values_.clear();
        dirty_.clear();
        lastOpenCode_ = e.code;
        reason = e.what();
        return false;
    }
}

// Keeps whatever the old file still holds when it can be read, so the player sees their progress.
void PrefStore::enterMemoryOnly(const std::string& reason) {
    db_.reset();
    values_ = salvage(path_, reportedRows_);
    log::warning(path_.string() + ": " + reason +
                 "; preferences are kept in memory only and will not be saved" +
                 (values_.empty() ? "" : " (" + std::to_string(values_.size()) + " stored keys read)"));
}

// First what SQLite still reads (with the file's log), row by row up to the first failure; then
// the rows on every table page it could not reach, read from the file's pages directly.
std::map<std::string, PrefStore::Value> PrefStore::salvage(const fs::path& file, std::set<std::string> bad) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::map<std::string, Value> values;
    // A file in a folder we cannot write cannot get its -shm beside it: immutable opens without.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        try {
            Db db;
            db.openReadOnly(fileUri(file, mode));
            db.loadAll(file, values, bad);
            break;
        } catch (const SqlFailure&) {
        }
    }
    for (const StoredRow& row : store::scanPages(readWholeFile(file)))
        if (!values.count(row.key.bytes)) takeRow(file, row, values, bad);
    return values;
}

int PrefStore::getInt(const std::string& key, int fallback) const {
    // find answers null for a missing key and for another kind alike, so a stored 0 is returned as
    // 0 and not taken for absent.
    const int* v = find<int>(key);
    return v ? *v : fallback;
}

float PrefStore::getFloat(const std::string& key, float fallback) const {
    const float* v = find<float>(key);
    return v ? *v : fallback;
}

std::string PrefStore::getString(const std::string& key, const std::string& fallback) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : fallback;
}

void PrefStore::setInt(const std::string& key, int v) {
    set(key, v);
}

void PrefStore::setFloat(const std::string& key, float v) {
    set(key, v);
}

void PrefStore::setString(const std::string& key, const std::string& v) {
    set(key, v);
}

void PrefStore::set(const std::string& key, Value v) {
    // v is copied in, so it is still intact for the comparison when the key already exists.
    auto [it, inserted] = values_.try_emplace(key, v);
    if (!inserted) {
        // Compared with the value in memory, not the saved one: with 5 saved, setting 6 and then 5
        // leaves the key pending, and the save writes 5 again.
        if (sameValue(it->second, v)) return;
        it->second = std::move(v);
    }
    dirty_.insert(key);
}

bool PrefStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void PrefStore::deleteAll() {
    values_.clear();
    // Emptying the table covers all earlier changes. Keys set after this call enter dirty_ anew
    // and are written after the wipe.
    dirty_.clear();
    clearAll_ = true;
}

bool PrefStore::save() {
    if (!hasUnsavedChanges()) return true;
    if (!db_) return false;
    return commit(true);
}

bool PrefStore::commit(bool mayReplaceFile) {
    try {
        writePending();
    } catch (const SqlFailure& e) {
        db_->rollbackIfOpen(path_);
        if (mayReplaceFile && isDamaged(e.code)) return replaceDamagedFile(e.what());
        log::warning(path_.string() + ": save failed (" + e.what() +
                     "); the changes stay in memory and the next save retries them");
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    const std::string problem = db_->checkpoint();
    if (!problem.empty())
        log::info(path_.string() + ": saved, but only to the write-ahead log until the next save (" +
                  problem + ")");
    persistSavedFile();
    return true;
}

// Damage that a quick check at open can miss shows when a save writes to the page: the file goes
// aside and everything the game holds now (saved or not) goes into a fresh one, so saving goes on.
bool PrefStore::replaceDamagedFile(const std::string& reason) {
    log::warning(path_.string() + ": preference store damaged (" + reason + ")");
    db_.reset();
    std::map<std::string, Value> values = std::move(values_);
    std::string problem;
    movedAside_ = moveAside(path_, problem);
    if (movedAside_) {
        log::warning(path_.string() + ": moved aside to " + movedAside_->string() +
                     "; starting a fresh store");
        if (!tryOpen(problem)) problem = "cannot create a fresh store: " + problem;
    }
    if (!db_) {
        enterMemoryOnly(problem);
        values_ = std::move(values);
        return false;
    }
    values_ = std::move(values);
    clearAll_ = false;
    dirty_.clear();
    for (const auto& entry : values_) dirty_.insert(entry.first);
    return commit(false);
}

void PrefStore::writePending() {
    // BEGIN IMMEDIATE takes the write lock at once, so a rival writer is met here, after waiting
    // up to busyTimeoutMs, before any row is touched.
    db_->run(db_->begin, "starting the save");
    // Must precede the loop, or it would wipe the rows just written.
    if (clearAll_) db_->run(db_->deleteAll, "deleting every key");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it != values_.end())
            db_->write(key, it->second);
        else
            db_->erase(key);
    }
    db_->run(db_->commit, "committing the save");
}

nlohmann::json PrefStore::dump() const {
    nlohmann::json out = nlohmann::json::object();
    // Floats widen to double, so 0.1f appears as 0.10000000149011612. A NaN is turned into null
    // when the JSON is serialized.
    for (const auto& entry : values_) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

void PrefStore::applicationPause(Engine&, bool paused) {
    // Resuming needs no write. The result is dropped because save has already logged a failed
    // write and kept its changes pending.
    if (paused) save();
}

void PrefStore::applicationQuit(Engine&) {
    save();
}

}  // namespace snap
