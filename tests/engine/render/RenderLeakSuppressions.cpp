// Mesa's software GL driver keeps some allocations of its own until the process ends, and
// llvmpipe's worker threads decide when; the leak checker of sanitizer builds is told to
// leave the driver's memory alone. Our own code gets no such pass.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}
