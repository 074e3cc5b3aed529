// Pages: a game's HTML is cleaned up into XHTML, which the XML parser reads
// for the page builder. A page nesting too deep is refused on either step.

#include "FuzzSupport.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>

#include "com/tessarine/core/util/XMLTextParser.h"
#include "com/tessarine/service/js/utils/HTMLTidy.h"

namespace {

// Tidy and TinyXML have no coverage of their own: the tree they give is marked, each element's tag at its
// depth and each attribute's name, so that the fuzzer keeps the pages that give new trees.
void markTree(const TiXmlNode& node, size_t depth) {
    const std::hash<std::string> hash;
    fuzz::mark(node.Type() * 16 + std::min<size_t>(depth, 15));
    if (const TiXmlElement* element = node.ToElement()) {
        fuzz::mark(hash(element->ValueStr()) + std::min<size_t>(depth, 7));
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            fuzz::mark(hash(attribute->NameTStr()));
        }
    }
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        markTree(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::answering([&] {
        const std::string xhtml = com::tessarine::service::js::utils::HTMLTidy::toXHTML(fuzz::text(data, size));
        TiXmlDocument document;
        std::string error;
        fuzz::mark(com::tessarine::core::util::XMLTextParser::parseMarkup(document, xhtml, error) ? 0 : 1);
        fuzz::mark(document.ErrorId());
        markTree(document, 0);
    });
    return 0;
}
