/*
 * Acquiring first looks for a lock this process already holds, then opens the lock file and tries
 * flock() on it. Every holder shares one descriptor, which closes with the last of them. Failures
 * come back as a state, not an exception.
 */
#include "engine/store/StoreLock.h"

#include <map>
#include <string>
#include <system_error>

#if __has_include(<sys/file.h>)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#define SNAP_HAVE_FLOCK 1
#endif

namespace snap::store {
namespace fs = std::filesystem;

struct StoreLock::Shared {
    int fd = -1;
    explicit Shared(int f) : fd(f) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
#ifdef SNAP_HAVE_FLOCK
    ~Shared() {
        close(fd);
    }  // closing drops the lock
#endif
};

#ifdef SNAP_HAVE_FLOCK
namespace {

// Lock files this process holds, by their absolute path: main thread only, like the store.
std::map<std::string, std::weak_ptr<StoreLock::Shared>>& heldHere() {
    // Weak entries let the lock drop with its last holder; an expired one yields null and is
    // replaced on the next acquire.
    static std::map<std::string, std::weak_ptr<StoreLock::Shared>> held;
    return held;
}

}  // namespace
#endif

StoreLock StoreLock::acquire(const fs::path& storeFile) {
    StoreLock lock;
    lock.file_ = fs::path(storeFile.string() + ".lock");
#ifdef SNAP_HAVE_FLOCK
    std::error_code ec;
    // One id for every path to the file (relative, through a link).
    fs::path canonical = fs::weakly_canonical(lock.file_, ec);
    const std::string id = (ec ? lock.file_ : canonical).string();
    // A second open() would conflict with our own flock(), so the existing descriptor is reused.
    if (std::shared_ptr<Shared> shared = heldHere()[id].lock()) {
        lock.shared_ = std::move(shared);
        lock.state_ = State::Held;
        return lock;
    }
    int fd = ::open(lock.file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock() needs no write access, so a read-only lock file still works.
    if (fd < 0) fd = ::open(lock.file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lock;
    // Owns fd before flock(), so the failure return closes it.
    auto shared = std::make_shared<Shared>(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lock.state_ = errno == EWOULDBLOCK ? State::HeldByAnotherProcess : State::Unavailable;
        return lock;
    }
    heldHere()[id] = shared;
    lock.shared_ = std::move(shared);
    lock.state_ = State::Held;
#endif
    return lock;
}

}  // namespace snap::store
