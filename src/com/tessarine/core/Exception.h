#ifndef COM_TESSARINE_CORE_EXCEPTION_H
#define COM_TESSARINE_CORE_EXCEPTION_H

#include <exception>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Exception
 The root of the system's exceptions: a framework Object (so it has a class
 object and toString) and a std::exception (so generic handlers catch it and
 read what()). Exceptions are thrown by value; the message is fixed when the
 exception is made.
*/
class Exception : public Object, public std::exception {
    QPLX_CLASS_OBJECT
public:
    Exception();
    explicit Exception(const std::string& message);
    ~Exception() override;

    /*! The class object's name, ": ", then the message. */
    std::string toString() const override;

    /*! The message alone. */
    const char* what() const noexcept override;

    std::string getMessage() const;

    /*!
     The decorated message form: the short name of the exception class (the part
     of exceptionClass after its last "::"), ": ", the text, " at ", the
     throwing function's signature text, ":" and the source line.
    */
    static std::string decorate(const std::string& exceptionClass, const std::string& text, const std::string& function,
                                uint32 line);

private:
    std::string message;
};

typedef std::shared_ptr<Exception> SPException;

} // namespace core
} // namespace tessarine
} // namespace com

/*!
 @define QPLX_THROW
 Throws ExceptionClass by value with the decorated message of text, naming the
 enclosing function and line:
     QPLX_THROW(IllegalStateException, "Already initialised.");
*/
#define QPLX_THROW(ExceptionClass, text)                                                                               \
    throw ExceptionClass(                                                                                              \
        ::com::tessarine::core::Exception::decorate(#ExceptionClass, (text), __PRETTY_FUNCTION__, __LINE__))

#endif
