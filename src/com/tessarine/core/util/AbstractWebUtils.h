#ifndef COM_TESSARINE_CORE_UTIL_ABSTRACTWEBUTILS_H
#define COM_TESSARINE_CORE_UTIL_ABSTRACTWEBUTILS_H

#include <string>

#include "com/tessarine/core/util/StringEncoding.h"
#include "com/tessarine/core/util/WebUtils.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class AbstractWebUtils
 The shared base of the platform's web utilities: the asynchronous URL reader
 on the HTTP request interface, and the display names of text encodings.
*/
class AbstractWebUtils : public Object, public WebUtils {
    QPLX_CLASS_OBJECT
public:
    ~AbstractWebUtils() override;

    /*!
     Listens to request through a reader object that the request does not
     own, then sends it with no body. At the load end the reader removes all
     listeners from the request (others' included), calls completion, and is
     freed on the next pass of the main loop; a request that never reaches
     its load end keeps its reader. Throws NullPointerException for an empty
     request.
    */
    void readContentsOfURLAsync(const net::SPXMLHttpRequest& request, const RequestCallback& completion,
                                const RequestCallback& progress) override;

    /*! The display name of an encoding code ("UTF-8", "UTF-16LE" ...); the empty text for any other number. */
    static std::string stringEncodingToString(StringEncoding encoding);

protected:
    AbstractWebUtils();
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
