/*
 * Keeps a string as a leaf of the node tree: setText stores it, and the markup, text and node
 * value readers hand it back unchanged.
 */
#include "com/tessarine/service/js/WebKitTextNode.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/service/js/core/JSNode.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::WebKitTextNode)

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

// The DOM's value for TEXT_NODE.
const int textNodeType = 3;

} // namespace

WebKitTextNode::WebKitTextNode() : WebKitNode("text") {}

WebKitTextNode::~WebKitTextNode() = default;

void WebKitTextNode::setText(const std::string& value) {
    text = value;
}

// This and the three overrides below have empty bodies, so a child passed in is dropped silently.
void WebKitTextNode::appendChild(const SPWebKitNode&) {}

void WebKitTextNode::removeChild(const SPWebKitNode&) {}

void WebKitTextNode::insertBefore(const SPWebKitNode&, const SPWebKitNode&) {}

void WebKitTextNode::replaceChild(const SPWebKitNode&, const SPWebKitNode&) {}

void WebKitTextNode::getInnerHTML(std::string& out, int) {
    out += text;
}

void WebKitTextNode::getInnerText(std::string& out) {
    out += text;
}

// The deep flag is ignored, as there are no children to copy. Only the text is carried over, and
// makeObjectForNode runs before the copy is returned.
SPWebKitNode WebKitTextNode::cloneNode(JSContextRef ctx, bool) const {
    const auto copy = std::make_shared<WebKitTextNode>();
    copy->setText(text);
    core::JSNode::JSClass()->makeObjectForNode(ctx, copy);
    return copy;
}

int WebKitTextNode::getNodeType() {
    return textNodeType;
}

std::string WebKitTextNode::getNodeValue() {
    return text;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
