// The --script reader: the input is written as a file and read as the command line reads it. A
// DataError is the reader refusing the file, which is right; anything else escaping is a fault.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "app/ScriptedInput.h"

namespace {
std::filesystem::path gFile;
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
        // The player plays the steps in time order.
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i].time < steps[i - 1].time) __builtin_trap();
    } catch (const snap::DataError&) {
    }
    return 0;
}
