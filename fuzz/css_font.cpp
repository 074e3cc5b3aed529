// Fonts: the CSS font texts of the canvas's "font" and of styles.

#include "FuzzSupport.h"

#include "com/tessarine/core/Font.h"

using com::tessarine::core::Font;
using com::tessarine::core::SPFont;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::answering([&] {
        static const SPFont defaultFont = std::make_shared<Font>("sans-serif", 10.0f, Font::PLAIN);
        const SPFont font = Font::parse(fuzz::text(data, size), defaultFont);
        fuzz::require(font != nullptr, "a font text gives a font");
        // What the canvas keeps of it: its cache key and its description.
        font->getKey();
        font->toString();
    });
    return 0;
}
