// The lock that keeps a second running game off a store: an exclusive flock() on a file beside it
// ("<store>.lock"), held while the store is open and dropped by the system when the process dies,
// however it dies (a killed game never leaves a stale lock behind).
//
// Within one process the lock is shared: a second store opened on the same file (a tool, a test)
// is the same game, not another one. Where flock() is missing, or the lock file can be neither
// created nor opened (a read-only folder), the store opens without one.
#pragma once

#include <filesystem>
#include <memory>

namespace snap::store {

class StoreLock {
  public:
    enum class State { Held, HeldByAnotherProcess, Unavailable };

    // Takes the lock for `storeFile` without waiting.
    static StoreLock acquire(const std::filesystem::path& storeFile);

    State state() const { return state_; }
    const std::filesystem::path& file() const { return file_; }

    struct Shared;

  private:
    State state_ = State::Unavailable;
    std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;  // the open lock file, one per file per process
};

}  // namespace snap::store
