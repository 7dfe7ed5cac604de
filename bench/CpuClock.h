// The CPU time this thread has used, for per-frame budgets: unlike the wall clock it does not
// count the time the system gave the core to another process, which on a shared machine is
// most of the run-to-run spread of a 99th percentile.
#pragma once

#include <time.h>

namespace snap::bench {

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU milliseconds of one call of f.
template <class F>
double cpuMsOf(F&& f) {
    double t0 = threadCpuMs();
    f();
    return threadCpuMs() - t0;
}

}  // namespace snap::bench
