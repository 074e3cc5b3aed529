#ifndef COM_TESSARINE_SERVICE_SPLASH_SPLASHSERVICE_H
#define COM_TESSARINE_SERVICE_SPLASH_SPLASHSERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/splash/SplashServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace splash {

/*!
 @class SplashService
 Shows the start-up pictures before the game loads: the game's own splash
 picture (one for portrait, one for landscape screens), then the built-in
 one, each for "splashTime" milliseconds, drawn full-screen on every tick
 through a graphics context of its own. Its listeners hear the start and the
 end of the sequence.

 Settings: "splashTime" (Int64, 2000; a negative time counts as 0),
 "scaleType" (Int64, 2; see drawnSize), "portrait" and "landscape" (String
 resource ids, ""), "showVantroSplash" (Boolean, true).

 Main thread only; the steps run as delayed calls on the main loop.
*/
class SplashService : public core::framework::ApplicationAdapter, public core::framework::Service {
    QPLX_CLASS_OBJECT
public:
    /*! The resource id of the built-in picture. */
    static const std::string BUILT_IN_IMAGE_ID;

    /*! How a picture is fitted to the screen. */
    enum ScaleType : int32 {
        /*! Fills the screen, cutting off what overflows. */
        SCALE_FILL = 0,
        /*! Fits inside the screen. */
        SCALE_FIT = 1,
        /*! Stretched over the whole screen (also every unknown type). */
        SCALE_STRETCH = 2,
        /*! A fixed share of the screen's width: 26% on portrait screens, 17% on landscape ones. */
        SCALE_SHARE_OF_WIDTH = 3
    };

    SplashService();
    ~SplashService() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*! Registers the built-in picture, forgets the listeners and reads the settings. */
    void init(const core::framework::SPServiceContext& context) override;
    /*! Forgets the listeners. */
    void end() override;
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    /*!
     Adds listener unless it is there already. Throws IllegalArgumentException
     "The given SPSplashServiceListener cannot be null" for an empty one.
    */
    void addServiceListener(const SPSplashServiceListener& listener);

    /*!
     Makes the graphics context, tells the listeners that the sequence started
     and shows the first picture. Without any picture the sequence ends here.
    */
    void startSplashes();

    /*! Draws the current picture while the sequence runs. */
    void applicationTick(const core::framework::SPApplicationEvent& event) override;

    /*!
     The size a w × h picture is drawn at on a W × H screen by scaleType;
     the picture is centred on the screen. 0 × 0 for a picture without area.
    */
    static core::Dimension2D drawnSize(int32 scaleType, float32 W, float32 H, float32 w, float32 h);

    bool isRunning() const { return running; }

private:
    void showNextSplash();
    void scheduleNextSplash();
    core::SPTexture2D loadSplashTexture(const std::string& id) const;
    void notifyStarted();
    void notifyFinished();

    std::vector<SPSplashServiceListener> listeners;
    int32 splashTime = 0;
    core::SPTexture2D portraitTexture;
    core::SPTexture2D landscapeTexture;
    std::string portrait;
    std::string landscape;
    bool showVantroSplash = true;
    bool running = false;
    int32 scaleType = SCALE_STRETCH;
    /*! The next step: 0 the game's picture, 1 the built-in one, 2 the end; -1 once ended. */
    int32 splashIndex = 0;
    core::graphics::SPGraphicsContext graphicsContext;
};

typedef std::shared_ptr<SplashService> SPSplashService;

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com

#endif
