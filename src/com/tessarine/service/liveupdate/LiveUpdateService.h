#ifndef COM_TESSARINE_SERVICE_LIVEUPDATE_LIVEUPDATESERVICE_H
#define COM_TESSARINE_SERVICE_LIVEUPDATE_LIVEUPDATESERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/ResourceManager.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"
#include "com/tessarine/service/liveupdate/LiveUpdateServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace liveupdate {

/*!
 @class LiveUpdateService
 Runs the resource manager's synchronisation of remote resources before the
 game loads and tells its listeners how it goes. The resource manager and
 its downloader move the bytes; this service asks whether anything is to be
 synchronised, then walks the announced resources one by one, asking for the
 next only once the one before is available.

 Each startUpdate ends in at most one onUpdateFinished (from the end of the
 walk, or from the resource manager's end notice when nothing is awaited) or
 one onUpdateError. Notices for a resource other than the awaited one are
 logged and ignored.

 Settings: "background" (Dictionary with the String resource ids "portrait"
 and "landscape" of PNG pictures), "folder" (String) with "storage" (Number):
 every entry below that folder becomes a remote resource in temporary
 storage.

 Main thread only; the resource manager's notices arrive on it.
*/
class LiveUpdateService : public core::framework::ApplicationAdapter,
                          public core::framework::Service,
                          public core::util::ResourceManagerDelegate {
    QPLX_CLASS_OBJECT
public:
    LiveUpdateService();
    ~LiveUpdateService() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Reads the settings, loads the background pictures (a picture that cannot
     be loaded is logged) and registers the folder's entries. Throws
     IllegalArgumentException for a "background" without "portrait" or
     "landscape", IllegalStateException for a "folder" without "storage".
    */
    void init(const core::framework::SPServiceContext& context) override;
    /*! Forgets the listeners. */
    void end() override;
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    /*! Appends listener unless it is there already; an empty one is ignored. */
    void addServiceListener(const SPLiveUpdateServiceListener& listener);

    /*! Asks the resource manager whether anything is to be synchronised; the walk follows from its answer. */
    void startUpdate();

    /*! True from startUpdate until end or the next init. */
    bool isUpdating() const { return updating; }

    void updateCheckFinished(bool upToDate) override;
    void resourcesSynchronizationStarted(const std::vector<std::string>& ids) override;
    void resourcesSynchronizationFinished() override;
    void resourceProgress(const std::string& id, float64 progress) override;
    void resourceAvailable(const std::string& id) override;
    void resourceError(const std::string& id, int32 detail) override;

private:
    /*! Where the current update stands. */
    enum Phase { IDLE, CHECKING, WALKING, FINISHED, FAILED };

    void loadBackground(const core::SPDictionary& background, const std::string& key, const std::string& name);
    void registerFolderResources(core::io::FileSystem::StorageType storage, const std::string& folder);
    bool isAwaited(const std::string& id) const;
    void requestCurrent();
    void finish(const std::vector<std::string>& ids);

    template <typename Call> void notifyListeners(const Call& call) {
        // By index over the live list: a listener added meanwhile is told in the same pass.
        for (size_t i = 0; i < listeners.size(); ++i) {
            const SPLiveUpdateServiceListener listener = listeners[i];
            call(*listener);
        }
    }

    std::vector<SPLiveUpdateServiceListener> listeners;
    int32 screenWidth = 0;
    int32 screenHeight = 0;
    core::SPTexture2D portraitBackground;
    core::SPTexture2D landscapeBackground;
    bool updating = false;
    core::util::SPResourceManager resourceManager;
    core::io::SPFileSystem fileSystem;
    std::vector<std::string> availableResources;
    std::vector<std::string> updateResources;
    uint32 updateIndex = 0;
    Phase phase = IDLE;
};

typedef std::shared_ptr<LiveUpdateService> SPLiveUpdateService;

} // namespace liveupdate
} // namespace service
} // namespace tessarine
} // namespace com

#endif
