// Inline styles: the "style" attribute of a page's elements and the style
// texts that scripts set, read as name and value pairs, and their 2D
// transform worked out for an element's size.

#include "FuzzSupport.h"

#include "com/tessarine/service/js/utils/CSSStyleParser.h"

using com::tessarine::service::js::utils::CSSStyleParser;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::answering([&] {
        const CSSStyleParser::StyleMap style = CSSStyleParser::parseStyle(fuzz::text(data, size));
        // An element of some size, and one not laid out yet.
        CSSStyleParser::parseTransform(style, 320.0f, 240.0f);
        CSSStyleParser::parseTransform(style, 0.0f, 0.0f);
    });
    return 0;
}
