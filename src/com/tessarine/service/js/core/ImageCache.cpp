/*
 * Maps each image source to the nodes that show it, so that findFrame can hand out a frame already
 * made. registerNode lists a node and hooks its end; forgetNode takes it out. The pointers are
 * raw, so that hook is what keeps lookups from meeting a node that is gone.
 */
#include "com/tessarine/service/js/core/ImageCache.h"

#include <algorithm>
#include <list>
#include <map>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up.
std::map<std::string, std::list<WebKitTexture*>>& entries() {
    static std::map<std::string, std::list<WebKitTexture*>> cache;
    return cache;
}

} // namespace

void ImageCache::registerNode(WebKitTexture* node) {
    std::list<WebKitTexture*>& list = entries()[node->getSrc()];
    if (std::find(list.begin(), list.end(), node) == list.end()) {
        list.push_back(node);
    }
    // Without this flag, every repeated load would add another callback.
    if (node->isHeardOfByImageCache()) {
        return;
    }
    node->setHeardOfByImageCache();
    node->addDestructorCallback([](WebKitNode* ended) {
        // Listed under its current src alone, if anywhere: the entry of that src may have been dropped (dispose).
        auto* texture = static_cast<WebKitTexture*>(ended);
        forgetNode(texture, texture->getSrc());
    });
}

void ImageCache::forgetNode(WebKitTexture* node, const std::string& source) {
    const auto entry = entries().find(source);
    if (entry == entries().end()) {
        return;
    }
    entry->second.remove(node);
    if (entry->second.empty()) {
        entries().erase(entry);
    }
}

com::tessarine::core::SPTextureFrame ImageCache::findFrame(const std::string& source) {
    const auto entry = entries().find(source);
    if (entry != entries().end()) {
        for (const WebKitTexture* node : entry->second) {
            // Listed nodes may have no frame yet; they are passed over.
            if (node->getTextureFrame()) {
                return node->getTextureFrame();
            }
        }
    }
    return com::tessarine::core::SPTextureFrame();
}

// The nodes keep their flag and callback, so registering one again only lists it.
void ImageCache::removeEntry(const std::string& source) {
    entries().erase(source);
}

// A copy, so the caller can register or forget nodes while walking it.
std::vector<WebKitTexture*> ImageCache::getNodes(const std::string& source) {
    const auto entry = entries().find(source);
    return entry != entries().end() ? std::vector<WebKitTexture*>(entry->second.begin(), entry->second.end())
                                    : std::vector<WebKitTexture*>();
}

size_t ImageCache::getEntryCount() {
    return entries().size();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
