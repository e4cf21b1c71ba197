#include "FuzzSupport.h"

// libFuzzer's entry points for one target, chosen at compile time (QARN_FUZZ_TARGET).
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qarn::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    qarn::fuzz::QARN_FUZZ_TARGET (data, size);
    return 0;
}
