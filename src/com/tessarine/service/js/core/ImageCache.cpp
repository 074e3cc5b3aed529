#include "com/tessarine/service/js/core/ImageCache.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <unordered_set>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The nodes of one source, and those whose end it hears of: an image loaded from the cache every frame is listed,
// and heard of, once.
struct NodeList {
    std::list<WebKitTexture*> nodes;
    std::unordered_set<const WebKitNode*> watched;
};

std::map<std::string, std::shared_ptr<NodeList>>& entries() {
    static std::map<std::string, std::shared_ptr<NodeList>> cache;
    return cache;
}

} // namespace

void ImageCache::registerNode(WebKitTexture* node) {
    std::shared_ptr<NodeList>& list = entries()[node->getSrc()];
    if (!list) {
        list = std::make_shared<NodeList>();
    }
    if (std::find(list->nodes.begin(), list->nodes.end(), node) == list->nodes.end()) {
        list->nodes.push_back(node);
    }
    if (!list->watched.insert(node).second) {
        return;
    }
    // The entry may be dropped (dispose) before the node ends: then there is nothing to leave.
    const std::weak_ptr<NodeList> registeredIn = list;
    node->addDestructorCallback([registeredIn](WebKitNode* ended) {
        const std::shared_ptr<NodeList> list = registeredIn.lock();
        if (!list) {
            return;
        }
        list->nodes.remove_if([ended](const WebKitTexture* listed) { return listed == ended; });
        list->watched.erase(ended);
    });
}

void ImageCache::forgetNode(WebKitTexture* node, const std::string& source) {
    const auto entry = entries().find(source);
    if (entry != entries().end()) {
        entry->second->nodes.remove(node);
    }
}

com::tessarine::core::SPTextureFrame ImageCache::findFrame(const std::string& source) {
    const auto entry = entries().find(source);
    if (entry != entries().end()) {
        for (const WebKitTexture* node : entry->second->nodes) {
            if (node->getTextureFrame()) {
                return node->getTextureFrame();
            }
        }
    }
    return com::tessarine::core::SPTextureFrame();
}

void ImageCache::removeEntry(const std::string& source) {
    entries().erase(source);
}

std::vector<WebKitTexture*> ImageCache::getNodes(const std::string& source) {
    const auto entry = entries().find(source);
    return entry != entries().end() ? std::vector<WebKitTexture*>(entry->second->nodes.begin(), entry->second->nodes.end())
                                    : std::vector<WebKitTexture*>();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
