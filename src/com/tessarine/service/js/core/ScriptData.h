#ifndef COM_TESSARINE_SERVICE_JS_CORE_SCRIPTDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_SCRIPTDATA_H

#include <memory>
#include <string>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/util/StringEncoding.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class ScriptData;
typedef std::shared_ptr<ScriptData> SPScriptData;

/*!
 @class ScriptData
 The node of a script element ("script"). When it becomes a child of any
 node it obtains its script (its inner text, or the text read from src
 through the WebKitContext), evaluates it in the global context unless its
 type names a shader, and fires "load"; an asynchronous read that fails
 fires "error" instead. A node that fired "load" never runs again.

 Asynchronous nodes (the default for nodes scripts make) read their file, or
 post their inline text, and run later on the main loop; synchronous ones
 (page markup, or async set to false) run inside the call that added them.
 While a read or a posted run is pending the node and its wrapper are held
 by it, and adding the node again starts nothing more: a script runs once.

 Main thread only.
*/
class ScriptData : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! A detached script node: no src, asynchronous, not loaded, type "text/javascript". */
    ScriptData();
    ~ScriptData() override;

    const std::string& getSrc() const;
    /*! Takes effect the next time the node is added. */
    void setSrc(const std::string& src);
    bool isAsync() const;
    void setAsync(bool async);
    bool isLoaded() const;
    /*! The text last obtained: the inner text, or the text read from src. */
    const std::string& getScriptText() const;

    /*! "src" and "async" live as the script properties of the same names. */
    bool isAttributeMappedToProperty(const std::string& name, std::string& property) const override;

    /*! Obtains and runs the script (see the class), unless it already ran. */
    void nodeAdded(const SPWebKitNode& parent) override;

    /*! True for "load" and "error", else as any node. */
    bool isEventSupported(const std::string& type) override;

    /*! A parsed element's attributes: first makes the node synchronous, then sets each attribute in order. */
    void setAttributes(const TiXmlElement& element) override;

    /*!
     Runs text, the script obtained in encoding: with an error, logs "\n Error
     evaluating script inside file %s: %s" and fires "error"; otherwise keeps
     the text, evaluates it (tag "script", file src) unless the type contains
     "shader" in any case, counts the node as loaded and fires "load". A
     native failure is logged as "\n Native error evaluating script inside
     file %s: %s" and fires nothing.
    */
    void evaluateScript(const std::string& text, com::tessarine::core::util::StringEncoding encoding,
                        const com::tessarine::core::SPError& error);

private:
    // Reads src without blocking; the node runs when the read calls back.
    void startAsynchronousRead();
    // Posts the evaluation of the inline text to the next main-loop pass.
    void postInlineEvaluation();
    // Reads src (when set) and runs it now.
    void runSynchronously();

    std::string src;
    std::string scriptText;
    bool async;
    bool loaded;
    // A read or a posted evaluation has not called back yet.
    bool pending;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
