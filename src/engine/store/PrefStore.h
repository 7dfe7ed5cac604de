// The preference store: the player's progress as integers, floats and texts by key, kept in one
// SQLite file (a single table: key TEXT PRIMARY KEY, kind INTEGER, value).
//
// Implements: an in-memory copy of every key that all reads come from, so reads never touch the
// disk; save(), which writes every change since the last save as one transaction; recovery from a
// broken file (moved aside, every readable row salvaged into a fresh store) and from an unwritable
// folder (memory only); a lock that refuses a second running game on the same file (StoreLock.h).
// Not here: where the file lives (DataDir.h), what the keys mean (the game's save store), threads
// (main thread only).
//
// Rules of the store:
// - A key has one kind. getInt on a key stored as a float or a text answers the fallback, and so
//   do getFloat and getString on a key of another kind. Setting a key with another kind replaces
//   it. A missing key answers the fallback (0 or "").
// - Setting a value does not write it. Values set and not yet saved are lost if the process dies
//   before save(), or if the store is destroyed without save(): the game writes its record only
//   at the moments it chooses (pause, quit, level changes), never from a destructor mid-change.
// - A killed process or a power cut during save() leaves the previous save whole (SQLite's
//   write-ahead log). synchronous=FULL is used: with the log, NORMAL may lose the last saves on
//   power loss, and a save that returned must survive it. Each save ends with a checkpoint that
//   copies the log into the file and empties the log, so the file alone is the whole last save
//   (a backup or sync that takes only the file loses nothing). The cost is the file's own sync
//   and the log's truncation (a save of three keys in a 108-key store: about 0.6 ms instead of
//   0.22 ms on the build machine), and the game saves a few times per level.
// - A failed save is reported (log::warning naming the file and the reason) and keeps every
//   change pending, so the next save retries it. A save that finds the file damaged (which a
//   check at open can miss) moves it aside and writes everything held into a fresh file.
// - Opening runs SQLite's integrity_check (indexes against their table too); "file is not a
//   database", a failed check, a read that fails part way, a directory in the file's place or
//   another program's table all count as broken. A broken file's rows are salvaged: what SQLite
//   still reads, then the rows of every table page read from the file directly (StorePages.h),
//   so damaged pages cost only the rows on them. A sound store of the game's size opens in well
//   under a millisecond.
// - A float NaN is stored as SQL NULL and read back as NaN.
// - Rows that cannot be ours (unknown kind, a number out of range, a value of the wrong SQL
//   type) are reported at open, left out, and removed from the file at the next save.
// - A write-protected file in a writable folder is moved aside like a broken one, and its values
//   go on in the fresh store like salvaged ones (written to the new file at once).
// - While a store is open, its "<file>.lock" is locked; a store opened on the same file by another
//   process throws PrefStoreInUse (a DataError: exit status 2 and its message in the game).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Service.h"
#include "engine/store/StoreLock.h"

namespace snap {

struct PrefStoreSettings {
    // How long a save waits for another process that holds the write lock before it fails.
    int busyTimeoutMs = 200;
    // FULL: a save that returned survives power loss. NORMAL is faster but may lose recent saves.
    bool syncFull = true;
};

class PrefStore : public Service {
  public:
    using Value = std::variant<int, float, std::string>;

    // Opens or creates <file> (and its folder). A corrupt or unreadable store never stops the
    // game: it is reported, moved aside (renamed "<name>.corrupt-<UTC yyyymmdd-hhmmss>" with its
    // -wal, -shm and -journal) and a fresh store is started from every row that can still be read. If even
    // that fails (a read-only folder), the store works in memory, starting from the old file's
    // readable rows, and says so once. Never returns null. Throws PrefStoreInUse (PrefStoreInUse.h)
    // when another running process has the same file open, before touching it.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file,
                                           PrefStoreSettings settings = {});
    // The same as open(), for Engine::addService<PrefStore>(file).
    explicit PrefStore(std::filesystem::path file, PrefStoreSettings settings = {});
    ~PrefStore() override;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last save as one transaction. True when the file now holds
    // every value; false when the save failed (reported, retried next time) or the store is in
    // memory only (not reported again). Nothing changed: true at once, nothing written.
    bool save();
    // Keys set or deleted since the last successful save.
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    // {"key": value, ...} sorted by key; ints as JSON integers, floats as numbers, texts as strings.
    nlohmann::json dump() const;
    std::vector<std::string> keys() const;  // sorted
    const std::filesystem::path& path() const { return path_; }
    // Where a corrupt or unreadable file was moved at open, if one was.
    std::optional<std::filesystem::path> movedAsideTo() const { return movedAside_; }
    bool inMemoryOnly() const { return db_ == nullptr; }

    void applicationPause(Engine&, bool paused) override;  // paused: save()
    void applicationQuit(Engine&) override;                // save()

  private:
    struct Db;
    void takeLock();
    void openOrRecover();
    bool tryOpen(std::string& reason);
    void enterMemoryOnly(const std::string& reason);
    bool commit(bool mayReplaceFile);
    bool replaceDamagedFile(const std::string& reason);
    void carryOver(std::map<std::string, Value> values);
    // `bad`: rows already reported, not reported again.
    static std::map<std::string, Value> salvage(const std::filesystem::path& file, std::set<std::string> bad);
    void set(const std::string& key, Value v);
    void writePending();
    template <class T>
    const T* find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    std::filesystem::path path_;
    PrefStoreSettings settings_;
    store::StoreLock lock_;   // outlives db_: released after the file is closed
    std::unique_ptr<Db> db_;  // null: memory only
    std::map<std::string, Value> values_;
    // Keys whose row must be written (present in values_) or removed (absent) at the next save.
    std::set<std::string> dirty_;
    // deleteAll() since the last save: the save empties the table before writing dirty_.
    bool clearAll_ = false;
    std::optional<std::filesystem::path> movedAside_;
    // Rows that cannot be ours, reported once at open (a second reading of a broken file skips them).
    std::set<std::string> reportedRows_;
    int lastOpenCode_ = 0;  // SQLite's code for the last failed open
};

}  // namespace snap
