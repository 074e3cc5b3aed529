#ifndef COM_TESSARINE_CORE_FUNCTION_H
#define COM_TESSARINE_CORE_FUNCTION_H

#include <boost/function.hpp>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class Function;
typedef std::shared_ptr<Function> SPFunction;

/*!
 @class Function
 A callable value: a synchronous form (arguments in, one result out) and an
 optional asynchronous form (arguments and a completion callback in). Script
 functions reach native code as Functions; native code answers with invokeAsync.
 A Function never changes after construction.
*/
class Function : public Object {
    QPLX_CLASS_OBJECT
public:
    typedef std::vector<SPObject> Arguments;
    /*! The synchronous form. */
    typedef boost::function<SPObject(const Arguments&)> SyncFunctionWrapper;
    /*! Receives a result and an empty error, or an empty result and an error. */
    typedef boost::function<void(const SPObject&, const SPError&)> AsyncFunctionCallback;
    /*! The asynchronous form: it decides when and on which thread the callback runs. */
    typedef boost::function<void(const Arguments&, const AsyncFunctionCallback&)> AsyncFunctionWrapper;

    /*! Either form may be empty. */
    Function(const SyncFunctionWrapper& syncFunction, const AsyncFunctionWrapper& asyncFunction);
    ~Function() override;

    /*!
     Runs the synchronous form and answers its result; its exceptions pass
     through. Throws IllegalStateException when there is no synchronous form.
    */
    SPObject invokeSync(const Arguments& arguments);

    /*!
     Runs the asynchronous form at once when there is one. Otherwise posts the
     synchronous form to the main thread (a later pass of the main loop) and
     returns; callback then receives its result, or an Error (code 0, the
     exception's text) when it throws. An empty callback drops both. The
     Function must be owned by a shared pointer, which the posted call keeps.
    */
    void invokeAsync(const Arguments& arguments, const AsyncFunctionCallback& callback);

private:
    void invokeSyncWithCallback(const Arguments& arguments, const AsyncFunctionCallback& callback);

    SyncFunctionWrapper syncFunction;
    AsyncFunctionWrapper asyncFunction;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
