#ifndef COM_TESSARINE_SERVICE_JS_CORE_IMAGECACHE_H
#define COM_TESSARINE_SERVICE_JS_CORE_IMAGECACHE_H

#include <string>
#include <vector>

#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/service/js/WebKitTexture.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class ImageCache
 Which live image nodes hold a frame made for a source, so that a later
 image of the same source shares that frame instead of loading it again.
 A source's list keeps its nodes in registration order; it holds no
 owners: a node leaves the lists it was registered in when it ends.

 Main thread only; process-wide, unguarded.
*/
class ImageCache {
public:
    /*!
     Appends node under its src (making the entry on first use) unless it is
     listed there already, and has the node, when it ends, leave that list
     again (when the entry still exists): an image loaded from the cache
     every frame is listed once, and its end is heard of once, however often
     it loads.
    */
    static void registerNode(WebKitTexture* node);

    /*! Removes every occurrence of node from the list of source. */
    static void forgetNode(WebKitTexture* node, const std::string& source);

    /*! The frame of the first node of source's list that has one; empty when none. */
    static com::tessarine::core::SPTextureFrame findFrame(const std::string& source);

    /*! Drops the entry of source, when there is one. */
    static void removeEntry(const std::string& source);

    /*! The nodes listed under source, in order. */
    static std::vector<WebKitTexture*> getNodes(const std::string& source);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
