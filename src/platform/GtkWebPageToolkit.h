#ifndef PLATFORM_GTKWEBPAGETOOLKIT_H
#define PLATFORM_GTKWEBPAGETOOLKIT_H

#include <functional>
#include <memory>
#include <vector>

#include "platform/GLSurface.h"
#include "platform/WebPage.h"

namespace platform {

/*! The file of the module that holds WebKitGTK's pages, in the modules' folder (LoadableModule). */
const char* const GTK_WEB_PAGE_MODULE_FILE = "webkit-pages.so";
/*! The module's entry point, a GtkWebPageToolkitEntry. */
const char* const GTK_WEB_PAGE_MODULE_ENTRY = "pevrixjs_gtk_web_page_toolkit";

/*!
 @class GtkWebPageToolkit
 WebKitGTK and its pages, as the module that links them offers them to
 GtkWebPage: programs load the module only when a run in a window may show
 pages. The module needs nothing of the program but what it is handed here
 (a way to post to the main loop, the page's delegate), and every class it
 shares with the program is defined in headers alone, so that it loads into
 any of the system's programs without reaching back into them.

 What each call does is told at GtkWebPage's. One toolkit for the process,
 owned by the module. Loop thread only.
*/
class GtkWebPageToolkit {
public:
    /*! Runs a task on the main loop on a later pass; false once the loop has finished (MainLoop::post). */
    typedef std::function<bool(const std::function<void()>&)> Post;

    /*! @class Page One page of WebKit's, in the shape of GtkWebPage. */
    class Page : public WebPage {
    public:
        virtual bool isVisible() const = 0;
        virtual void getFrame(float32& x, float32& y, float32& width, float32& height) const = 0;
        virtual bool copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const = 0;
    };

    virtual ~GtkWebPageToolkit() = default;

    /*!
     Readies WebKit's shared state, once, without a display: before the
     process's first script engine context. Cheap beside start.
    */
    virtual void prepare() = 0;
    /*!
     Readies GTK (opening the display) and WebKit, once, for the first page;
     false when no display can be opened. Later calls answer the first's
     answer.
    */
    virtual bool start() = 0;
    /*! A blank page; the toolkit must be started. */
    virtual std::unique_ptr<Page> makePage(const Post& post, WebPage::Delegate& delegate) = 0;
    virtual bool takeShownPictures(std::vector<GLSurface::Overlay>& pictures) = 0;
    virtual void copyShownPictures(std::vector<GLSurface::Overlay>& pictures) = 0;
};

/*! The entry point's type: answers the module's toolkit, the same one on every call. */
typedef GtkWebPageToolkit* (*GtkWebPageToolkitEntry)();

} // namespace platform

#endif
