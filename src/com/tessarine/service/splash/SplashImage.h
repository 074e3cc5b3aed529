#ifndef COM_TESSARINE_SERVICE_SPLASH_SPLASHIMAGE_H
#define COM_TESSARINE_SERVICE_SPLASH_SPLASHIMAGE_H

namespace com {
namespace tessarine {
namespace service {
namespace splash {

/*!
 @class SplashImage
 The host's built-in splash picture: a 1536 × 1536 RGB PNG file compiled into
 the program (drawn by src/tools/make_splash_image.py).
*/
class SplashImage {
public:
    static const unsigned char PNG_BYTES[];
    static const unsigned long PNG_LENGTH;

    SplashImage() = delete;
};

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com

#endif
