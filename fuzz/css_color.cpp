// Colours: the CSS colour texts of styles, canvas fill and stroke styles,
// gradient stops and shadows.

#include "FuzzSupport.h"

#include "com/tessarine/core/CSSColor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::answering([&] {
        uint32 packed = 0;
        com::tessarine::core::parseCSSColor(fuzz::text(data, size), packed);
    });
    return 0;
}
