#ifndef IOS_COM_TESSARINE_SERVICE_AD_ADOPTEDCUSTOMAD_H
#define IOS_COM_TESSARINE_SERVICE_AD_ADOPTEDCUSTOMAD_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
#include "com/tessarine/service/ad/CustomAdListener.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdoptedCustomAd
 The custom-network side of one ad of the network: the registry it asks,
 the custom ad it adopted for the network's last custom event (with that
 network's name), and the delayed failure reports it has scheduled for the
 client. A custom ad must be an AbstractCustomAd; one of another kind is
 handed back to its service at once and counts as none. An ad that lets its
 custom ad go stops listening to it first, so that nothing the custom ad
 reports meanwhile or later reaches it. Releasing cancels the reports still
 waiting. Main thread only.
*/
class AdoptedCustomAd {
public:
    typedef ::com::tessarine::service::ad::SPAd SPAd;
    typedef std::function<SPAd(::com::tessarine::service::ad::AbstractAdService& service)> Maker;

    AdoptedCustomAd();
    /*! Cancels the waiting reports and releases an ad still adopted (nobody listens to it then). */
    ~AdoptedCustomAd();

    AdoptedCustomAd(const AdoptedCustomAd&) = delete;
    AdoptedCustomAd& operator=(const AdoptedCustomAd&) = delete;

    /*! The registry (held weakly: it holds the ads that hold this). */
    void setManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager);

    /*!
     The network's custom event: drops the adopted ad (drop), then asks the
     service registered under networkName to make one with make, listens to
     it as listener and asks it for an ad. Answers false, adopting nothing,
     when no service serves the network or it made no custom ad.
    */
    bool adopt(const std::string& networkName, const Maker& make,
               const ::com::tessarine::service::ad::SPCustomAdListener& listener);
    /*!
     Stops listening to the adopted ad and has its network's service release
     it; forgets it in any case.
    */
    void drop(const ::com::tessarine::service::ad::SPCustomAdListener& listener);
    /*!
     Cancels every waiting report, then drops the adopted ad as drop does; an
     ad whose network no longer has a service is released here.
    */
    void release(const ::com::tessarine::service::ad::SPCustomAdListener& listener);

    /*! The adopted ad; null when none. */
    SPAd get() const;
    /*! True when source is the adopted ad. */
    bool isAdopted(const ::com::tessarine::core::SPObject& source) const;

    /*!
     Runs report after seconds on the main loop (at once when the application
     has no scheduler), unless release comes first.
    */
    void scheduleReport(uint32 seconds, const std::function<void()>& report);

private:
    void cancelReports();
    // Forgets the adopted ad, deaf to it first, and hands it back to its network's service; without that service
    // it is released here when releaseWithoutService says so.
    void handBack(const ::com::tessarine::service::ad::SPCustomAdListener& listener, bool releaseWithoutService);

    std::weak_ptr<::com::tessarine::service::ad::AbstractCustomAdServiceManager> manager;
    std::string networkName;
    SPAd customAd;
    // The task ids of the reports still waiting; shared with each report, which takes its own out when it runs.
    std::shared_ptr<std::vector<uint64>> pendingReports;
};

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
