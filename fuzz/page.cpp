// Pages: a game's HTML is cleaned up into XHTML and read by the XML parser,
// whose elements, attributes and texts the page is built from.

#include "FuzzSupport.h"

#include <tinyxml.h>

#include "com/tessarine/service/js/utils/CSSStyleParser.h"
#include "com/tessarine/service/js/utils/HTMLTidy.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

using com::tessarine::service::js::utils::CSSStyleParser;
using com::tessarine::service::js::utils::HTMLTidy;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// Reads what the page builder reads of each element: its tag, its attributes (the style parsed) and its texts.
void read(const TiXmlElement& element) {
    JSUtilities::toLowerCase(element.ValueStr());
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (std::string(attribute->Name()) == "style") {
            CSSStyleParser::parseTransform(CSSStyleParser::parseStyle(attribute->Value()), 100.0f, 100.0f);
        }
    }
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlElement* childElement = child->ToElement()) {
            read(*childElement);
        } else if (const TiXmlText* text = child->ToText()) {
            text->ValueStr().size();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never throws: any exception fails the run.
    const std::string xhtml = HTMLTidy::toXHTML(fuzz::text(data, size));
    TiXmlDocument document;
    document.Parse(xhtml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (const TiXmlElement* html = document.FirstChildElement("html")) {
        read(*html);
    }
    return 0;
}
