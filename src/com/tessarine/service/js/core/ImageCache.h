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
 Which live image nodes show a picture made for a source, so that a later
 image of the same source shares that frame instead of loading it again.
 A source's list keeps its nodes in registration order; it holds no
 owners. An entry lives only while a node is listed in it: a node leaves
 it when it is given another src or ends, and the last to leave takes the
 entry (and its source text, a data URI's whole picture) with it, so the
 cache holds no more entries than there are images.

 Main thread only; process-wide, unguarded.
*/
class ImageCache {
public:
    /*!
     Appends node under its src (making the entry on first use) unless it is
     listed there already. A node is listed under its current src only (the
     caller forgets it under the one before when it is given another), and
     leaves that list when it ends: an image loaded from the cache every
     frame is listed once, and its end is heard of once, however often it
     loads.
    */
    static void registerNode(WebKitTexture* node);

    /*! Removes every occurrence of node from the list of source; the entry goes when that leaves it empty. */
    static void forgetNode(WebKitTexture* node, const std::string& source);

    /*! The frame of the first node of source's list that has one; empty when none. */
    static com::tessarine::core::SPTextureFrame findFrame(const std::string& source);

    /*! Drops the entry of source, when there is one. */
    static void removeEntry(const std::string& source);

    /*! The nodes listed under source, in order. */
    static std::vector<WebKitTexture*> getNodes(const std::string& source);

    /*! How many sources have an entry. */
    static size_t getEntryCount();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
