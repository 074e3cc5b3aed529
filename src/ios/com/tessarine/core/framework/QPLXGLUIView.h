#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLUIVIEW_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLUIVIEW_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"
#include "ios/com/tessarine/core/framework/QPLXTapGestureRecognizer.h"
#include "ios/com/tessarine/core/input/IOSInput.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class IOSApplication;

/*!
 @class QPLXGLUIView
 The view the system draws in: it owns the renderer (OpenGL ES 2.0, or 1.1
 when 2.0 cannot start) and tells the application when the drawable's size
 may have changed. The touches that fall on it go to the application's
 input (IOSInput), and the taps it finds among them (QPLXTapGestureRecognizer)
 follow on the next pass of the main loop, after the touches. Main thread
 only.
*/
class QPLXGLUIView : public std::enable_shared_from_this<QPLXGLUIView> {
public:
    /*!
     A view over a new surface: the OpenGL ES 2.0 renderer first, then 1.1
     (only 1.1 when openGLES1Only). Nothing when neither can start.
    */
    static std::shared_ptr<QPLXGLUIView> create(const QPLXGLRenderer::SurfaceRequest& request, bool openGLES1Only,
                                                const std::shared_ptr<IOSApplication>& application);

    /*! The application's GL context stops forwarding to the renderer, which goes with the view. */
    ~QPLXGLUIView();

    std::shared_ptr<IOSApplication> getIOSApplication() const;
    QPLXGLRenderer* getQPKGLRenderer() const;

    /*! Pixels per point; Linux screens are not scaled. */
    float32 getContentScaleFactor() const;

    /*! The view's size in points. */
    ::com::tessarine::core::Dimension2D getBounds() const;

    /*!
     Fits the drawable to the view and tells the application (event 11); when
     the drawable cannot be fitted, tries once more 0.3 s later and tells it then.
    */
    void layoutSubviews();

    /*! A phase of the touches on the view, positions in its points: to the application's input. */
    void touchesBegan(const std::vector<input::IOSInput::PlatformTouch>& touches);
    void touchesMoved(const std::vector<input::IOSInput::PlatformTouch>& touches);
    void touchesEnded(const std::vector<input::IOSInput::PlatformTouch>& touches);
    void touchesCancelled(const std::vector<input::IOSInput::PlatformTouch>& touches);

private:
    QPLXGLUIView(std::unique_ptr<QPLXGLRenderer> renderer, const std::shared_ptr<IOSApplication>& application);

    void layoutWithDelay();
    void notifyViewResized() const;
    std::shared_ptr<input::IOSInput> getInput() const;
    // Hands a tap to the input on the main loop's next pass.
    void postTap(QPLXTapGestureRecognizer::Tap tap, const ::com::tessarine::core::Point2D& position) const;

    std::shared_ptr<IOSApplication> iosApplication;
    std::unique_ptr<QPLXGLRenderer> renderer;
    QPLXTapGestureRecognizer tapRecognizer;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
