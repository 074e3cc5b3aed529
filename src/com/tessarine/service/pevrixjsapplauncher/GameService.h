#ifndef COM_TESSARINE_SERVICE_PEVRIXJSAPPLAUNCHER_GAMESERVICE_H
#define COM_TESSARINE_SERVICE_PEVRIXJSAPPLAUNCHER_GAMESERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerSetup.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/ProgressDialog.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/analytics/AnalyticsService.h"
#include "com/tessarine/service/js/JavaScriptService.h"
#include "com/tessarine/service/liveupdate/LiveUpdateService.h"
#include "com/tessarine/service/liveupdate/LiveUpdateServiceListener.h"
#include "com/tessarine/service/splash/SplashService.h"
#include "com/tessarine/service/splash/SplashServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace pevrixjsapplauncher {

/*!
 @class GameService
 Turns a started application into a running game. At dependenciesSolved it
 sends the start-up report (TelemetryReport); on applicationLaunched it
 starts a configured analytics service, then the splashes, then live update
 if one is configured, and finally posts the game's load to the main loop:
 the script service loads the configured folder from the configured storage
 on the next pass. A live-update error ends the start on an error box.

 It is also a decision maker: it answers the platform's orientation
 questions from the supported orientations (bits: portrait 1, portrait
 upside down 2, landscape left 4, landscape right 8), which scripts may
 change, and asks the game whether the application may finish.

 Settings: "storage" (any Number, 0 to 3, default 0), "folder" (String,
 "game"), "showDebugService" and "loadInWebView" (Boolean, false),
 "supportedOrientations" (Array of names, mandatory), "compilationCode"
 (String, mandatory). Dependencies by attribute: "jsService" and
 "webviewService" (both required), "splashService", "liveupdateService",
 "analyticsService".

 Main thread only.
*/
class GameService : public core::framework::ApplicationAdapter,
                    public core::framework::Service,
                    public core::framework::ApplicationDecisionMaker,
                    public core::framework::ApplicationDecisionMakerSetup,
                    public splash::SplashServiceListener,
                    public liveupdate::LiveUpdateServiceListener {
    QPLX_CLASS_OBJECT
public:
    /*! The orientation bits of the supported-orientations mask. */
    enum Orientation : uint32 { PORTRAIT = 1, PORTRAIT_UPSIDE_DOWN = 2, LANDSCAPE_LEFT = 4, LANDSCAPE_RIGHT = 8 };

    /*! The question whether the application may finish. */
    static const uint32 DECISION_MAY_FINISH = 5;

    GameService();
    ~GameService() override;

    /*!
     Takes a dependency: "jsService" and "webviewService" (a JavaScriptService),
     "splashService" and "liveupdateService" (which it then listens to), each
     throwing IllegalArgumentException for a value of another kind;
     "analyticsService" (left empty for a value that is no AnalyticsService).
     Any other attribute throws IllegalArgumentException.
    */
    void set(const std::string& attributeName, const core::SPObject& value) override;

    void applicationLaunched(const core::framework::SPApplicationEvent& event) override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Reads "storage" and "folder" and makes the progress dialog. Throws
     IllegalArgumentException for a storage outside 0 to 3 or of another
     class than Number.
    */
    void init(const core::framework::SPServiceContext& context) override;
    void end() override;
    /*!
     Reads the other settings, checks that both script services are there
     (IllegalStateException otherwise) and sends the start-up report.
    */
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    /*!
     Types 0 to 3: the orientation answers (throws IllegalStateException
     "Error: GameService has no supported orientations defined" while the
     mask is 0); type 5: whether the game lets the application finish; any
     other type: no answer.
    */
    core::framework::SPApplicationDecisionMakerResponse
    makeADecision(const core::framework::SPApplicationDecisionMakerData& data) override;

    /*! Stores the mask, unchecked, and makes the platform ask the orientation questions again. */
    void setPreferredOrientation(uint32 orientations) override;
    uint32 getPreferredOrientation() override;

    void onSplashesStarted() override;
    void onSplashLoaded(const std::string& name) override;
    void onSplashesFinished() override;

    void onUpdateStarted(const std::vector<std::string>& ids) override;
    void onResourceAvailable(const std::string& id) override;
    void onUpdateProgress(const std::string& name, float64 progress) override;
    void onResourceProcessed(const std::string& id) override;
    void onUpdateFinished(const std::vector<std::string>& ids) override;
    void onUpdateError(const std::string& message) override;

    /*!
     Posts the game's load to the main loop (a delay of 0 ms), then hands a
     service named "DebugService" to the script service when asked to.
     Errors of the hand-over are logged.
    */
    void loadJS();

    /*! The mask of the orientation names: the OR of their bits; a name it does not know counts as portrait. */
    static uint32 orientationMaskOf(const core::SPArray& names);

private:
    void loadGame();
    void sendStartUpReport(const std::string& compilationCode) const;
    void handOverDebugService();
    void resetProgress();

    bool showDebugService = false;
    bool loadInWebView = false;
    uint32 supportedOrientationsMask = 0;
    core::io::FileSystem::StorageType storage = core::io::FileSystem::APP_STORAGE;
    std::string folder;
    std::shared_ptr<js::JavaScriptService> jsService;
    std::shared_ptr<js::JavaScriptService> webviewService;
    analytics::SPAnalyticsService analyticsService;
    core::gui::SPProgressDialog progressDialog;
    core::gui::SPMessageBox updateErrorMessageBox;
    splash::SPSplashService splashService;
    liveupdate::SPLiveUpdateService liveUpdateService;
    uint32 totalUpdateResources = 0;
    uint32 doneUpdateResources = 0;
};

} // namespace pevrixjsapplauncher
} // namespace service
} // namespace tessarine
} // namespace com

#endif
