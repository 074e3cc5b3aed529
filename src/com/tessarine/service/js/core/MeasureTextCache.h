#ifndef COM_TESSARINE_SERVICE_JS_CORE_MEASURETEXTCACHE_H
#define COM_TESSARINE_SERVICE_JS_CORE_MEASURETEXTCACHE_H

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class MeasureTextCache
 measureText's answers, shared by every 2D context: one script object
 {width, height} per (font text, text) among the last 200 distinct pairs,
 so a game measuring the same strings every frame gets the same object
 back without asking the font manager. Both numbers are read-only, so a
 script cannot spoil later answers; the key separates the font text from
 the text, so two pairs never share an object. The oldest insertion goes
 first; a hit does not renew an entry. Objects are protected while cached.
 Main thread only.
*/
class MeasureTextCache {
public:
    /*! How many answers are kept. */
    static const int32_t CAPACITY = 200;

    /*! The answer for text in the font of fontText: the cached object, or a new one measured and cached. */
    static JSObjectRef measure(JSContextRef ctx, const std::string& fontText, const std::string& text);

    /*! Forgets every answer (the binding class's release). */
    static void clear();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
