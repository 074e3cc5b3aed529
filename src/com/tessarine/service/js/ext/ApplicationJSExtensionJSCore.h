#ifndef COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONJSCORE_H
#define COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONJSCORE_H

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "com/tessarine/service/js/ApplicationJSExtension.h"
#include "com/tessarine/service/js/JavaScriptServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class JavaScriptServiceJSCore;

namespace ext {

/*!
 @class ApplicationJSExtensionJSCore
 The application extension of the script service that runs games on the
 script engine, made by that service for itself. Before ApplicationJSExtension
 it answers what only that service can do: "pause" and "resume" the game,
 "loadPath" and "reload" (both on the next pass of the main loop), the
 default settings of new canvases and of the texture reducer,
 "logMemoryInfo", "addForceMusic", and "forward": script text run in the page
 of the service's bridged service ("bridgeJavaScriptService"), whose page
 loads and failures reach the game as "forwardpageload" (that service's URL)
 and "forwardpagefail" (the error's message).

 "forward", "addForceMusic" and the default setters need an argument (and
 "forward" a bridged service): without, ApplicationJSExtension answers them,
 which ends in "Unknown functionName". A setter given null or no Number does
 nothing.

 Registered by name but not creatable by it. Main thread only.
*/
class ApplicationJSExtensionJSCore : public ApplicationJSExtension, public JavaScriptServiceListener {
    QPLX_CLASS_OBJECT
public:
    /*! scriptService: the service that made the extension; empty in hosts without one. */
    explicit ApplicationJSExtensionJSCore(const std::shared_ptr<JavaScriptServiceJSCore>& scriptService);
    ~ApplicationJSExtensionJSCore() override;

    com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                                            com::tessarine::core::SPError& error) override;
    /*!
     "forward" with an argument and a bridged service runs the text there
     and calls back with [result text, error] (the error entry present even
     when empty); everything else as ApplicationJSExtension.
    */
    void makeCallAsync(const std::string& functionName, const Arguments& arguments,
                       com::tessarine::core::SPError& error) override;
    /*! Listens to the bridged service, then as ApplicationJSExtension. */
    void extensionInit() override;
    /*! Stops listening to the bridged service, then as ApplicationJSExtension. */
    void extensionEnd() override;
    /*! The global script context's resolution of address, URLs staying URLs. */
    void resolveWebDialogPath(const std::string& address, com::tessarine::core::io::FileSystem::StorageType& storage,
                              std::string& path) override;

    /*! "forwardpageload" with service's URL. */
    void pageLoaded(const SPJavaScriptService& service) override;
    /*! "forwardpagefail" with the error's message. */
    void pageFailed(const SPJavaScriptService& service, const com::tessarine::core::SPError& error) override;

    /*! The service that made the extension; empty once it is gone. */
    std::shared_ptr<JavaScriptServiceJSCore> getScriptService() const;

private:
    // A function of this class: fills result and answers true, or answers false to leave the name to the base.
    typedef bool (ApplicationJSExtensionJSCore::*Handler)(const Arguments&, com::tessarine::core::SPObject&);
    static const std::map<std::string, Handler>& handlers();

    bool forward(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool pause(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool resume(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool addForceMusic(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setDefaultAntialias(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setDefaultSuperSampling(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setDefaultMultiSampling(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setDefaultRenderQuality(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setDefaultTextureReducerThreshold(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool loadPath(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool reload(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setLogForwardCalls(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool logMemoryInfo(const Arguments& arguments, com::tessarine::core::SPObject& result);

    // The bridged service of the script service; empty without one.
    SPJavaScriptService bridgedService() const;
    // Runs task on the next pass of the main loop with the script service, while it exists.
    void postToScriptService(const std::function<void(JavaScriptServiceJSCore&)>& task) const;

    // Weak: the service keeps its extensions, so a strong pointer back would keep both for ever.
    std::weak_ptr<JavaScriptServiceJSCore> scriptService;
    bool logForwardCalls;
};

typedef std::shared_ptr<ApplicationJSExtensionJSCore> SPApplicationJSExtensionJSCore;

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
