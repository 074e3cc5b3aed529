#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSIMAGE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSIMAGE_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSImage
 The binding class "Image" of "img" elements, published as "Image" and
 "HTMLImageElement". Each object holds a texture node (WebKitTexture).

 Assigning src queues the image's load step on the virtual timeline (one
 step runs per frame tick, after the frame's script, in the order the
 images asked; a src given again while the step waits keeps its place):
 a data URI is decoded in place, a source that a live image shows shares
 that image's frame (ImageCache), anything else is fetched through the
 script host and decoded. The element shows the picture of its last src
 and fires one event for it, "load" (and "complete" becomes true) or
 "error"; the object is kept from collection from the assignment until
 then. A read of a src the image has since left is dropped undecoded.

 A load that decodes builds into a frame of the node's own: a frame that
 other images share (a cache hit) is replaced first, so their pictures and
 the cache stay as they were.

 Main thread only.
*/
class JSImage : public JSBindingClass<JSImage> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A new image: a texture node on an empty frame, layout mode 3. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "img". */
    std::string getTagName() override;

    /*! Sets "Image" and "HTMLImageElement" to one constructor making new images. */
    void exportConstructor(JSContextRef ctx) override;

    /*! Drops the texture reducer rules, then releases the class. */
    void releaseClass() override;

    /*! The texture node of an image object; empty for anything else. */
    static SPWebKitTexture getTextureNode(JSContextRef ctx, JSValueRef value);

    /*!
     The texture node of an Image or canvas element object, with canvas set
     when it is a canvas element; empty (canvas false) for anything else.
     The object last asked about is remembered until it is finalized, so
     drawing one image over and over reaches its node without the engine's
     class tests.
    */
    static SPWebKitTexture getElementNode(JSContextRef ctx, JSValueRef value, bool& canvas);

    /*!
     The load step that runs as a timeline task: loads node's src as it is
     when the step runs. Nothing when node ended or already answered its
     last src (WebKitTexture::isLoadPending).
    */
    static void ImageSrcCallback(const SPWebKitTexture& node);

    /*!
     Decodes data as the format of fileType and finishes node's load. A
     picture the game's memory budget has no room for while no collection is
     allowed waits in the waiting room (WebKitContext::takeMemoryOrWait): it
     is tried again at the start of each frame until it loads or fails, and
     dropped unanswered once node ends or is given another src. Meanwhile it
     holds its bytes only when they cannot be had again (a network body): a
     data URI is decoded from the image's src again, and a file of the
     game's storage read again, once granted.
    */
    static void loadImageFromSPData(com::tessarine::core::SPData data, const SPWebKitTexture& node, int32 fileType);

    /*! Finishes node's load with a frame another image of its source holds. */
    static void loadImageFromCachedTextureFrame(const SPWebKitTexture& node,
                                                const com::tessarine::core::SPTextureFrame& frame);

    /*!
     The completion of node's fetch of src: it answers node's last src when
     that is src, also when src was given again after the fetch began.
     Nothing when node ended, already answered its last src, or was given
     another src since: no image waits for what was read.
    */
    static void imageWebCallback(const SPWebKitTexture& node, const std::string& src,
                                 const com::tessarine::core::SPData& data, const com::tessarine::core::SPError& error);

protected:
    JSImage();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
