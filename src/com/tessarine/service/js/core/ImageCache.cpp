#include "com/tessarine/service/js/core/ImageCache.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

typedef std::list<WebKitTexture*> NodeList;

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
    list->push_back(node);
    // The entry may be dropped (dispose) before the node ends: then there is nothing to leave.
    const std::weak_ptr<NodeList> registeredIn = list;
    node->addDestructorCallback([registeredIn](WebKitNode* ended) {
        const std::shared_ptr<NodeList> nodes = registeredIn.lock();
        if (!nodes) {
            return;
        }
        const auto found = std::find(nodes->begin(), nodes->end(), ended);
        if (found != nodes->end()) {
            nodes->erase(found);
        }
    });
}

void ImageCache::forgetNode(WebKitTexture* node, const std::string& source) {
    const auto entry = entries().find(source);
    if (entry != entries().end()) {
        entry->second->remove(node);
    }
}

com::tessarine::core::SPTextureFrame ImageCache::findFrame(const std::string& source) {
    const auto entry = entries().find(source);
    if (entry != entries().end()) {
        for (const WebKitTexture* node : *entry->second) {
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
    return entry != entries().end() ? std::vector<WebKitTexture*>(entry->second->begin(), entry->second->end())
                                    : std::vector<WebKitTexture*>();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
