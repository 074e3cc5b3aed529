#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICE_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICE_H

#include <memory>
#include <string>

#include <boost/function.hpp>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/JavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class JavaScriptService
 A service that runs a game: the engine-based script service or the web-view
 one. Other services (the launcher, the application extension) reach either
 through this interface. Main thread only.
*/
class JavaScriptService {
public:
    /*! The callback of evaluateJavaScriptAsync: the result's text and an error (empty when none). */
    typedef boost::function2<void, const std::string&, const core::SPError&> EvaluationCallback;

    /*! Runs script text in the game, without a result. */
    virtual void evaluateJavaScript(const std::string& script) = 0;
    /*! Runs script text in the game and answers the completion value as text. */
    virtual std::string evaluateJavaScriptWithResult(const std::string& script) = 0;
    /*!
     Runs script text and hands the result's text and an error to callback on
     a later pass of the main loop; without a callback, as evaluateJavaScript.
    */
    virtual void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) = 0;
    /*! loadFromPath of path in temporary storage. */
    virtual void loadFromTemporaryStorage(const std::string& path) = 0;
    /*! Loads a game from a file, a folder or a URL in a storage kind, replacing the running one. */
    virtual void loadFromPath(core::io::FileSystem::StorageType storage, const std::string& path) = 0;
    /*! Loads the last location again. */
    virtual void reload() = 0;
    /*! Drops the running game's script world and starts from a clean one, loading nothing. */
    virtual void reset() = 0;
    /*! Shows the game's view fitted to its parent; only for services with a view of their own. */
    virtual void show() = 0;
    /*! Shows the game's view in frame. */
    virtual void show(const core::Rectangle& frame) = 0;
    /*! Hides the game's view. */
    virtual void hide() = 0;
    /*! Makes a native extension reachable from the game's scripts through the "ext" object. */
    virtual void addJavaScriptExtension(const SPJavaScriptExtension& extension) = 0;
    /*! The location the game's relative resource paths are resolved against. */
    virtual void setBaseLocation(core::io::FileSystem::StorageType storage, const std::string& path) = 0;
    virtual void addServiceListener(const SPJavaScriptServiceListener& listener) = 0;
    virtual void removeServiceListener(const SPJavaScriptServiceListener& listener) = 0;
    /*! Asks the game, and the user when the game has no answer, whether the application may finish now. */
    virtual bool shouldAppFinish() = 0;
    /*! The location of the loaded page. */
    virtual std::string getURL() = 0;
    /*! A platform view option. */
    virtual void setOption(int32 option) = 0;
    /*! Allows or forbids WebGL contexts. */
    virtual void setWebGLEnabled(bool enabled) = 0;

    virtual ~JavaScriptService();

    virtual core::SPClass getClass() const = 0;

    static core::SPClass classObject;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
