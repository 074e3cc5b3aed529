#ifndef COM_TESSARINE_SERVICE_JS_WEBKITTEXTURE_H
#define COM_TESSARINE_SERVICE_JS_WEBKITTEXTURE_H

#include <memory>
#include <string>
#include <unordered_set>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitTexture;
typedef std::shared_ptr<WebKitTexture> SPWebKitTexture;

/*!
 @class WebKitTexture
 The node behind image and canvas elements: a page node that owns a texture
 frame and draws it into its layout rectangle. It also keeps the element's
 source text, a canvas's size and modes, decoded pixels kept in place of a
 texture (WebGL mode) and a canvas target's framebuffer name.

 Every node from New until its end belongs to one live set, which the
 memory report (logMemoryInfo) reads. Building a texture from a decoded
 image may halve it once (the texture reducer): when the graphics default
 threshold is above 0, the texture's power-of-two size exceeds it and the
 installed rules (if any) allow the node's src. The halved frame has the
 scale 0.5, so the node's layout size stays that of the full picture.

 The game's memory budget is held by what holds the memory: a texture or a
 kept image holds the charge taken for it (Texture2D::holdCharge), so that
 a picture shared by many nodes is counted once, for as long as any of
 them (or a pattern) holds it.

 Main thread only (script callbacks, the scene renderer's frame, the
 script host's tasks); the statics are unguarded.
*/
class WebKitTexture : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! The layout mode new nodes take until setDefaultScaleMode changes it: explicit size or position. */
    static const int32 INITIAL_DEFAULT_SCALE_MODE = 3;

    /*! A new node of tag "img" on frame, entered into the live set. */
    static SPWebKitTexture New(const com::tessarine::core::SPTextureFrame& frame);

    ~WebKitTexture() override;

    // Node behaviour.

    /*! True (as the property of the same name) for "src", "width" and "height". */
    bool isAttributeMappedToProperty(const std::string& name, std::string& property) const override;
    /*! True for "load" and "error", and the base node's events. */
    bool isEventSupported(const std::string& type) override;
    /*! The base layout, then, for a screen canvas outside WebGL, the screen context's base transform, viewport and clip. */
    void updateLayout() override;
    /*! The background, the frame (when its texture has a GL name) into the rect times the viewport scale, then a screen canvas's timeline flush. */
    void render(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics) override;
    /*!
     Draws the frame upright into the rect times the viewport scale, with its
     own opacity (WebGL mode), first building a deferred texture
     (buildDeferredTexture). Its children are not drawn.
    */
    bool renderFlippedHere(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics) override;
    /*! Leaves the live set, drops the frame and the kept image, then the base end. */
    void end() override;
    /*! In canvas pixels for a node scaled by its style or the default scale mode; else the base conversion. */
    com::tessarine::core::Point2D toLocalCoordinates(const com::tessarine::core::Point2D& point) const override;
    /*! The base visibility, and something to draw: a texture with content, or a screen canvas. */
    bool isVisible() const override;
    /*! True for a screen canvas drawn by a 2D context: its layout places the screen's drawing. */
    bool laysOutAtOnce() const override;
    /*!
     A screen canvas's size, else the frame's picture size (pictureSize: a reduced picture keeps its full size);
     either divided by the viewport scale.
    */
    com::tessarine::core::Dimension2D getIntrinsicSize() const override;
    /*!
     The size in picture pixels of what frame shows: the part of its rect that its texture's content fills, over
     its scale. A halved picture keeps its own size, odd or even; an empty texture shows nothing.
    */
    static com::tessarine::core::Dimension2D pictureSize(const com::tessarine::core::TextureFrame& frame);

    // The frame and its picture.

    /*! Stores frame and lays the subtree out again. */
    void setTextureFrame(const com::tessarine::core::SPTextureFrame& frame);
    const com::tessarine::core::SPTextureFrame& getTextureFrame() const;

    /*!
     Builds the frame's texture from image; the frame is opaque exactly for a
     JPEG. On success the texture holds charge (the game's memory budget
     taken for it, textureBytes of the image's sides), the rect becomes the
     content, the reducer may give the node a halved frame, and the texture
     filter follows the default antialias flag. False (nothing else
     changed, charge given back) when the texture cannot be built. With
     releaseImage the caller's reference is dropped.
    */
    bool createTextureFromImage(com::tessarine::core::SPImage& image, bool releaseImage,
                                com::tessarine::core::util::MemoryBudget::Charge&& charge);

    /*!
     The bytes of the texture a picture of width × height pixels is built
     into: its sides made powers of two, 4 bytes a pixel.
    */
    static uint64 textureBytes(uint32 width, uint32 height);

    /*!
     Makes charge hold bytes of the game's memory budget for a picture of
     width × height (WebKitContext::takeMemory, which has the engine collect
     its garbage first when there is no room). False, with refusal the text
     that says the budget is used up (ImageSource::budgetRefusal), when it
     still has no room.
    */
    static bool chargePicture(uint32 width, uint32 height, uint64 bytes,
                              com::tessarine::core::util::MemoryBudget::Charge& charge, std::string& refusal);

    /*!
     Builds the texture again: from the kept image when there is one, else
     from src (a data URI decoded in place, anything else read through the
     script host), charged to the game's memory budget (WebKitContext::
     takeMemory) before it is built. A failure (the budget used up
     included) is logged as "Error reloading texture from src '%s': %s" and
     leaves the node as it was.
    */
    void reloadTextureFromSrc();

    /*!
     Builds a deferred texture that is still empty (reloadTextureFromSrc):
     from the kept pixels of a picture loaded on a page with WebGL, or from
     src again once its picture went to WebGL. Nothing for any other node.
    */
    void buildDeferredTexture();

    /*!
     Gives the node a new frame on a new empty texture when another live
     node holds its frame, so that building a picture into it changes no
     other node's picture (nor the frame the image cache hands out).
    */
    void takeOwnFrame();

    /*! Gives the frame a new empty texture (nodes sharing the frame lose the picture too) and drops the kept image. */
    void releaseTexture();

    /*!
     Gives the node a new empty frame and drops the kept image: its picture
     went elsewhere (to WebGL), or a new one comes, while nodes sharing the
     old frame, and the image cache, keep theirs. A node with a src has its
     texture deferred from then on: drawn, it reads its picture again.
    */
    void releaseOwnTexture();

    /*!
     The picture of src decoded anew: a data URI in place, anything else
     read through the script host (whose failure is thrown). Null when the
     bytes do not decode, or when the picture's header claims more pixels
     than a game's picture may have (ImageSource::pixelLimit).
    */
    com::tessarine::core::SPImage decodeSrc() const;

    /*! Keeps decoded pixels in place of a texture and marks the texture deferred. */
    void setImage(const com::tessarine::core::SPImage& image);
    const com::tessarine::core::SPImage& getImage() const;
    bool isTextureDeferred() const;

    /*! The bytes of the frame's texture (its power-of-two size × 4), or of the kept image without a frame. */
    int32 getMemorySize() const;

    // Element state.

    /*!
     Stores src; the display source is "data:image" for a data URI, else src.
     Each call starts a new load, also of the same src: getLoadNumber changes.
    */
    void setSrc(const std::string& src);
    const std::string& getSrc() const;
    /*! Tells one load from the next: work left from an earlier load is dropped when it changed. */
    uint64 getLoadNumber() const { return loadNumber; }
    /*! True from setSrc until markLoadAnswered: the image still owes its event for its last src. */
    bool isLoadPending() const { return answeredLoad != loadNumber; }
    /*! The event of the last src fired (load or error). */
    void markLoadAnswered() { answeredLoad = loadNumber; }
    /*! Whether the image's load step waits in the timeline's queue: a src given meanwhile keeps that place. */
    bool isLoadQueued() const { return loadQueued; }
    void setLoadQueued(bool queued) { loadQueued = queued; }
    /*! Whether the image cache hears of the node's end (ImageCache::registerNode): it listens once a node. */
    bool isHeardOfByImageCache() const { return heardOfByImageCache; }
    void setHeardOfByImageCache() { heardOfByImageCache = true; }
    const std::string& getDisplaySrc() const;
    /*! True when src holds "data:image/". */
    bool isDataURI() const;

    com::tessarine::core::Dimension2D getSize() const;
    /*! The canvas size; no layout. */
    void setSize(float32 width, float32 height);
    bool isScreenCanvas() const;
    void setScreenCanvas(bool screenCanvas);
    bool isWebGL() const;
    void setWebGL(bool webGL);
    int32 getFramebufferName() const;
    void setFramebufferName(int32 name);

    // Statics.

    /*! The layout mode of new nodes: 0 fill, 1 aspect fit, 2 aspect fill, 3 explicit size. */
    static void setDefaultScaleMode(int32 mode);
    static int32 getDefaultScaleMode();
    static void setTextureReducerRules(const TextureReducerRules& rules);
    static void clearTextureReducerRules();
    /*! The installed rules; null when none. */
    static const TextureReducerRules* getTextureReducerRules();

    /*! Every node between New and its end. */
    static const std::unordered_set<WebKitTexture*>& getLiveTextureNodes();

    /*!
     Logs at INFO (module "JS") one line per live texture, ordered by memory,
     between two dash lines, then the totals.
    */
    static void logMemoryInfo();

private:
    explicit WebKitTexture(const com::tessarine::core::SPTextureFrame& frame);

    // The reducer step of createTextureFromImage.
    void reduceTexture();
    // The bytes of src (a data URI's own, or read through the script host, which throws), and the Image format to
    // decode them as.
    com::tessarine::core::SPData readSrc(int32& format) const;
    // bytes decoded as format, no larger than a game's picture may be (ImageSource::pixelLimit); null when they do not
    // decode.
    static com::tessarine::core::SPImage decode(const com::tessarine::core::SPData& bytes, int32 format);
    // The most pixels a game's picture may have (ImageSource::pixelLimit, the largest texture unknown here).
    static int64 pictureLimit();
    void applyScreenCanvasTransform();
    // Draws the frame into the node's box on the page.
    void drawFrame(com::tessarine::core::graphics::GraphicsContext& graphics);

    com::tessarine::core::SPTextureFrame textureFrame;
    std::string src;
    std::string displaySrc;
    float32 width;
    float32 height;
    bool screenCanvas;
    bool webGL;
    com::tessarine::core::SPImage keptImage;
    bool textureDeferred;
    int32 framebufferName;
    uint64 loadNumber;
    uint64 answeredLoad;
    bool loadQueued;
    bool heardOfByImageCache;
    // The load whose picture the page could not build (renderFlippedHere): the page does not try it again each frame.
    uint64 unbuiltOnPage;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
