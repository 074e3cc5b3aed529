#ifndef COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTEXTENSION_H

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/util/ListenerList.h"
#include "com/tessarine/service/js/JavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*! The name scripts know an argument type by, for the checkers' messages. */
template <typename T> struct ScriptTypeName;
template <> struct ScriptTypeName<com::tessarine::core::Function> { static const char* get() { return "Function"; } };
template <> struct ScriptTypeName<com::tessarine::core::Dictionary> { static const char* get() { return "Object"; } };
template <> struct ScriptTypeName<com::tessarine::core::Number> { static const char* get() { return "Number"; } };
template <> struct ScriptTypeName<com::tessarine::core::String> { static const char* get() { return "String"; } };
template <> struct ScriptTypeName<com::tessarine::core::Boolean> { static const char* get() { return "Boolean"; } };

/*!
 @class AbstractJavaScriptExtension
 The base of almost every native extension: keeps the delegates (each once,
 in the order they came), hands events and image requests on to them, gives
 the default asynchronous call, and checks makeCall's arguments. Concrete
 extensions supply makeCall and getExtensionName. Delegates are told over a
 copy of the list, so one may be added or removed meanwhile. Main thread only.
*/
class AbstractJavaScriptExtension : public com::tessarine::core::Object,
                                    public JavaScriptExtension,
                                    public JavaScriptExtensionDelegate {
    QPLX_CLASS_OBJECT
public:
    typedef std::vector<com::tessarine::core::SPObject> Arguments;

    ~AbstractJavaScriptExtension() override;

    /*!
     The default asynchronous call. The callback is the last argument when it
     is a Function (it stays in the arguments makeCall sees). The call is
     posted to the next pass of the main loop and this returns at once,
     leaving error as it was. There, makeCall answers through the interface;
     the callback then gets [result] on success, or [null, error] when
     makeCall stored an error or threw (an Error of code 0 with the
     exception's text, "Unknown" for an exception of another type). Without
     a callback the answer is dropped. The extension must be owned by a shared
     pointer: the posted call keeps it until it has run. Throws
     IllegalStateException when there is no application scheduler.
    */
    void makeCallAsync(const std::string& functionName, const Arguments& arguments, com::tessarine::core::SPError& error) override;
    /*! Does nothing; extensions override it. */
    void extensionInit() override;
    /*! Does nothing; extensions override it. */
    void extensionEnd() override;
    /*!
     Appends delegate unless it is there already. Throws IllegalArgumentException
     "The given SPJavaScriptExtensionDelegate cannot be null" for an empty one.
    */
    void addExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) override;
    /*! Removes delegate if it is there. */
    void removeExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) override;
    /*! Tells every delegate, in order. Without delegates the event is dropped. */
    void notifyEventListeners(const std::string& eventName, const com::tessarine::core::SPObject& argument) override;
    void notifyEventListeners(const std::string& eventName, const Arguments& arguments) override;
    /*! The first image a delegate makes, asking them in order; empty when none can. */
    com::tessarine::core::SPObject makeImageFromTexture(const com::tessarine::core::SPTexture2D& texture, const com::tessarine::core::Dimension2D& size) override;

    /*!
     The argument at index as a T. Throws IllegalArgumentException, with the
     message alone, when it is missing ("Missing argument %u ('%s'). Expected
     a '%s' type argument."), null ("Null argument ...") or of another type
     ("The argument %u ('%s') type is not valid. Expected a '%s' type argument
     but received a %s type.").
    */
    template <typename T>
    static std::shared_ptr<T> getCheckedValue(const Arguments& arguments, const std::string& name, unsigned index) {
        const com::tessarine::core::SPObject argument = checkedArgument(arguments, name, index, ScriptTypeName<T>::get());
        const std::shared_ptr<T> value = std::dynamic_pointer_cast<T>(argument);
        if (!value) {
            throw com::tessarine::core::IllegalArgumentException(wrongTypeMessage(argument, name, index, ScriptTypeName<T>::get()));
        }
        return value;
    }

    /*! The argument at index when it is there and a T; otherwise a new T holding a copy of defaultValue. */
    template <typename T, typename = std::enable_if_t<std::is_base_of<com::tessarine::core::Object, T>::value>>
    static std::shared_ptr<T> getCheckedDefaultValue(const Arguments& arguments, unsigned index, const T& defaultValue) {
        const std::shared_ptr<T> value =
            index < arguments.size() ? std::dynamic_pointer_cast<T>(arguments[index]) : std::shared_ptr<T>();
        return value ? value : std::make_shared<T>(defaultValue);
    }

    /*! The argument's text when it is there and not null, whatever its class; otherwise defaultValue. */
    static std::string getCheckedDefaultValue(const Arguments& arguments, unsigned index,
                                              const std::string& defaultValue);
    /*! The argument when it is there and a Number; otherwise defaultValue itself. */
    static com::tessarine::core::SPNumber getCheckedDefaultValueNumber(const Arguments& arguments, unsigned index,
                                                       const com::tessarine::core::SPNumber& defaultValue);
    /*! The text of the String argument at index, checked as getCheckedValue checks. */
    static std::string getCheckedValueString(const Arguments& arguments, const std::string& name, unsigned index);

protected:
    AbstractJavaScriptExtension();

private:
    // The argument at index; throws the missing or null message.
    static com::tessarine::core::SPObject checkedArgument(const Arguments& arguments, const std::string& name, unsigned index,
                                          const char* expected);
    static std::string wrongTypeMessage(const com::tessarine::core::SPObject& argument, const std::string& name, unsigned index,
                                        const char* expected);
    // The posted half of makeCallAsync.
    void answerAsync(const std::string& functionName, const Arguments& arguments, com::tessarine::core::SPError error,
                     const com::tessarine::core::SPFunction& callback);

    com::tessarine::core::util::ListenerList<JavaScriptExtensionDelegate> delegates;
};

typedef std::shared_ptr<AbstractJavaScriptExtension> SPAbstractJavaScriptExtension;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
