// The --script reader: the input is written as a file and read as the command line reads it. A
// DataError is the reader refusing the file, which is right; anything else escaping is a fault,
// and so are steps out of time order or a tap at a point that is not finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "app/ScriptedInput.h"

namespace {

std::filesystem::path gFile;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snap::fuzz::quietLog();
    gFile = snap::fuzz::scratchDir("script") / "script.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snap::fuzz::writeFile(gFile, data, size);
    try {
        std::vector<snap::ScriptStep> steps = snap::loadScript(gFile);
        // The player plays the steps in time order, and taps land on pixels.
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i > 0 && steps[i].time < steps[i - 1].time) fail("steps out of time order");
            if (!std::isfinite(steps[i].point.x) || !std::isfinite(steps[i].point.y))
                fail("a tap accepted at a point that is not finite");
        }
    } catch (const snap::DataError&) {
    }
    return 0;
}
