// Pages: a game's HTML is cleaned up into XHTML, which the XML parser reads
// for the page builder.

#include "FuzzSupport.h"

#include <tinyxml.h>

#include "com/tessarine/service/js/utils/HTMLTidy.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never throws: any exception fails the run.
    const std::string xhtml = com::tessarine::service::js::utils::HTMLTidy::toXHTML(fuzz::text(data, size));
    TiXmlDocument document;
    document.Parse(xhtml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return 0;
}
