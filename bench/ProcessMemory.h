// The process's memory as the reload benchmarks watch it: the resident set the system counts,
// and the live heap, which moves with what the game holds rather than with what the allocator
// keeps mapped.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace snap::bench {

inline double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Bytes the allocator has handed out and not had back.
inline double heapKb() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

}  // namespace snap::bench
