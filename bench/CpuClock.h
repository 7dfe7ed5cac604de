// The CPU time this thread has used, for per-frame budgets: unlike the wall clock it does not
// count the time the system gave the core to another process, which on a shared machine is
// most of the run-to-run spread of a 99th percentile. And the percentiles the benchmarks report.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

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

// The q-quantile (0..1) of a run of figures, 0 for none.
inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace snap::bench
