/*
 * Stores a meta element's two texts and turns a viewport content into settings for the script
 * context. Both setters and the attachment to a parent end in updateViewport, so name and content
 * may arrive in either order.
 */
#include "com/tessarine/service/js/core/JSMetaNode.h"

#include <boost/regex.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::core::JSMetaNode)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSMetaNode::JSMetaNode() : WebKitNode("meta") {
}

JSMetaNode::~JSMetaNode() = default;

const std::string& JSMetaNode::getName() const {
    return name;
}

void JSMetaNode::setName(const std::string& name) {
    this->name = name;
    updateViewport();
}

const std::string& JSMetaNode::getContent() const {
    return content;
}

void JSMetaNode::setContent(const std::string& content) {
    this->content = content;
    updateViewport();
}

bool JSMetaNode::isAttributeMappedToProperty(const std::string& attribute, std::string& property) const {
    if (attribute == "name" || attribute == "content") {
        property = attribute;
        return true;
    }
    return WebKitNode::isAttributeMappedToProperty(attribute, property);
}

void JSMetaNode::nodeAdded(const SPWebKitNode& parent) {
    WebKitNode::nodeAdded(parent);
    updateViewport();
}

void JSMetaNode::updateViewport() {
    // With the name set first, the content is still empty and nothing happens; the later
    // setContent applies it. Renaming the node or emptying its content applies nothing either, so
    // settings handed over earlier are not withdrawn here.
    if (name != "viewport" || content.empty()) {
        return;
    }
    WebKitContext::getInstance()->applyViewportMeta(parseViewportContent(content));
}

std::unordered_map<std::string, std::string> JSMetaNode::parseViewportContent(const std::string& content) {
    // "width=device-width, initial-scale=1" gives width as "device-width" and initial-scale as
    // "1"; the comma is consumed with the first pair.
    static const boost::regex pair("([\\w\\-]+)\\s*=\\s*([^\\s,;]+)\\s*[,;]?");
    std::unordered_map<std::string, std::string> pairs;
    try {
        for (boost::sregex_iterator match(content.begin(), content.end(), pair), end; match != end; ++match) {
            pairs[(*match)[1].str()] = (*match)[2].str();
        }
    } catch (const std::exception& failure) {
        // Boost gives up on pathological texts rather than running for ever.
        QPLX_LOG_ERROR_MODULE("JS", "Cannot read the viewport content '%s': %s", content, failure.what());
    }
    // After a failure the map still holds the pairs read before it, and updateViewport applies
    // those.
    return pairs;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
