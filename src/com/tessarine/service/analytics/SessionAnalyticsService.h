#ifndef COM_TESSARINE_SERVICE_ANALYTICS_SESSIONANALYTICSSERVICE_H
#define COM_TESSARINE_SERVICE_ANALYTICS_SESSIONANALYTICSSERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/framework/Service.h"

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

/*!
 @class SessionAnalyticsService
 Measures each session, from the application's activation to its next
 deactivation, keeps the duration in the 8-byte file "__analytics__" of
 temporary storage (a double of milliseconds in native byte order) and
 reports it (TelemetryReport) at the next activation, deleting the file once
 the report is handed over. Setting: "compilationCode" (String, default
 "Unknown"), the code the report carries. Main thread only.
*/
class SessionAnalyticsService : public core::Object,
                                public core::framework::Service,
                                public core::framework::ApplicationListener {
    QPLX_CLASS_OBJECT
public:
    /*! The file that keeps the last session's duration. */
    static const std::string FILE_NAME;

    SessionAnalyticsService();
    ~SessionAnalyticsService() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Reads the settings and adds the service to the application's listeners.
     Throws IllegalStateException "Trying to initialize SessionAnalyticsService
     that was already initialized." the second time.
    */
    void init(const core::framework::SPServiceContext& context) override;
    /*!
     Removes the service from the application's listeners. Throws
     IllegalStateException "Trying to end SessionAnalyticsService with non
     initialized state" when not initialised.
    */
    void end() override;
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    void applicationLaunched(const core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const core::framework::SPApplicationEvent& event) override;
    void applicationSuspended(const core::framework::SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const core::framework::SPApplicationEvent& event) override;
    void applicationTick(const core::framework::SPApplicationEvent& event) override;
    void applicationEvent(const core::framework::SPApplicationEvent& event) override;
    /*! Saves the time since the last activation; nothing before the first activation. */
    void applicationDeactivating(const core::framework::SPApplicationEvent& event) override;
    /*!
     Starts a session and reports the stored duration of the previous one, if
     it is above 0. A failure of the report is logged, never thrown.
    */
    void applicationActivated(const core::framework::SPApplicationEvent& event) override;

    /*! Writes the duration to the file, replacing it; a failure is logged. */
    void saveSessionDuration(float64 milliseconds);
    /*! The stored duration; -1 when there is no file, it cannot be read or it is not 8 bytes long. */
    float64 getAnalyticsFileDuration();

private:
    float64 now() const;
    void reportSessionDuration(float64 milliseconds);
    void deleteAnalyticsFile();

    bool initialized = false;
    /*! Not owned: the application owns its listeners. */
    std::weak_ptr<core::framework::Application> application;
    bool sessionStarted = false;
    float64 sessionStartTime = 0;
    std::string compilationCode;
};

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com

#endif
