#ifndef PLATFORM_GTKWEBPAGE_H
#define PLATFORM_GTKWEBPAGE_H

#include <memory>
#include <string>
#include <vector>

#include "platform/GLSurface.h"
#include "platform/GtkWebPageToolkit.h"
#include "platform/MainLoop.h"
#include "platform/WebPage.h"

namespace platform {

/*!
 @class GtkWebPage
 The page view of a desktop with a display: a real page (DOM, styles,
 drawing) in WebKitGTK's web view, inside an offscreen GTK window of the
 page's frame size. Nothing of it is on the screen by itself; whoever shows
 pages reads its picture (copyPixels) and draws it, and hands it the
 pointers that fall on it (pointer): they reach the page as the mouse's
 events of its window. No key reaches it.

 The page's alert never shows a dialog: it reaches the delegate while the
 page's script waits inside alert. Scripts evaluated while the delegate hears
 an alert cannot run then (the page is suspended): they are kept and run by
 the page, in order, right before its alert returns, and evaluate answers
 empty for them. That is how a bridge's result reaches a synchronous call.
 console lines and the page's uncaught exceptions reach the delegate too.

 A "file:" URL is loaded as the same URL on the scheme "pevrixjs-file",
 which the page sees as its address: each file the page reads on it (the
 page, its images, scripts, styles, synchronous requests too) is the one the
 delegate's pageOpenFile opens when asked, told the address of the page that
 asks, and the page reads nothing by "file:" itself. Only pages of that
 scheme load its scripts, images, styles and frames; a page of another one
 (http, https) only reaches pageOpenFile by its requests, as the page it is.
 The answers are kept by no cache. getURL and the delegate's calls speak of
 "file:" URLs.

 WebKitGTK's signals and evaluation results come through GLib's default
 main context: the program must run it (GLibMainContextSource on the main
 loop). evaluate waits for its answer by running that context alone, so no
 other task of the main loop runs meanwhile; load reports, and the answers
 of evaluations not waited for, are handed over on a later pass of the loop,
 never inside evaluate. What costs WebKit a while on the loop's thread
 (making WebKit's view of a page, starting a load, which may start a page
 process) is done on a later pass, one page's step a pass, so that many
 pages asked for together leave the frames between them; evaluate makes the
 view at once when it is not made yet.

 Before any page: startToolkit, once, before the process makes its first
 script engine context (the engine's library is WebKit's own, and pages made
 after a context came first never load); then startPages, on the first
 page. Loop thread only.

 WebKitGTK and GTK live in a module of their own (GtkWebPageToolkit), which
 startToolkit loads: a run without a display never maps them.
 Every call into it leaves the thread's current GL context as it found it
 (CurrentGLContextKeeper), as GLibMainContextSource's dispatch does.
*/
class GtkWebPage : public WebPage {
public:
    /*!
     Loads the pages' module and readies WebKit's shared state, once, without
     opening the display or starting any process of WebKit's (startPages
     does, for the first page); answers whether pages may be made. False when
     there is no display (neither DISPLAY nor WAYLAND_DISPLAY set: the module
     is not even loaded), and then nothing else is done. False too, with the
     reason in error, when the module cannot be loaded; error is empty
     otherwise. Call before the first script engine context; later calls
     answer the first call's answer.
    */
    static bool startToolkit(std::string& error);

    /*!
     Makes WebKit draw pages in software (WEBKIT_DISABLE_COMPOSITING_MODE),
     unless the user chose how it draws: pages' pictures are read from their
     windows, and a compositing WebKit would make GL contexts of its own
     current on the thread that draws the game. The setting is the program's
     own: the programs it starts do not inherit it (OwnEnvironment). It
     changes the process's environment, so the program calls it as it
     starts, before any other thread (its window's, the GL driver's,
     WebKit's) could read the environment; startToolkit leaves the
     environment as it finds it.
    */
    static void drawPagesInSoftware();

    /*! Whether startToolkit succeeded in this process. */
    static bool isToolkitStarted();

    /*!
     Readies GTK for pages, once: it opens the display, and takes a moment.
     Whoever makes the first page calls it first; false when the toolkit was
     not started or the display cannot be opened, and then no page can be
     made. Later calls answer the first call's answer.
    */
    static bool startPages();

    /*! A blank page on loop, once startPages succeeded. delegate must outlive it, or the page be closed first. */
    GtkWebPage(MainLoop& loop, Delegate& delegate);
    /*! Closes the page and lets WebKit's view and its window go. Not from inside the page's own delegate calls. */
    ~GtkWebPage() override;

    GtkWebPage(const GtkWebPage&) = delete;
    GtkWebPage& operator=(const GtkWebPage&) = delete;

    void load(const std::string& url) override;
    /*! Run at the start of every document of the page's top frame, after the page's own hooks. */
    void setStartScripts(const std::vector<std::string>& scripts) override;
    std::string getURL() const override;
    /*!
     Runs script in the page's global scope and waits for its answer (the
     page's first use starts WebKit's page process, which may take seconds).
     Empty when the page does not answer within half a minute (logged as an
     exception of the page).
    */
    std::string evaluate(const std::string& script) override;
    /*!
     Sends script to the page and returns at once; the page runs it after
     what was sent before, and the answer comes on a later pass of the loop.
     While the delegate hears an alert, the script is kept as evaluate keeps
     it, and answered hears an empty value.
    */
    void evaluateWithoutWaiting(const std::string& script, const Answer& answered) override;
    void setFrame(float32 x, float32 y, float32 width, float32 height) override;
    void setVisible(bool visible) override;
    void pointer(PointerPhase phase, float32 x, float32 y) override;
    void close() override;

    /*! Whether the page is to be shown. */
    bool isVisible() const;

    /*! The frame in points, as set. */
    void getFrame(float32& x, float32& y, float32& width, float32& height) const;

    /*!
     The page's current picture: height rows of width RGBA pixels (not
     premultiplied), the top row first. False, with nothing written, when
     the page has drawn nothing yet or is closed.
    */
    bool copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const;

    /*!
     The pictures of the shown pages, in the order the pages were made, each
     at its frame (a point being a pixel here), when anything of them changed
     since the last call: a page drew anew, moved, was shown, hidden or
     closed. False, with nothing written, when nothing changed. For whoever
     draws the pages over the game, once a frame.
    */
    static bool takeShownPictures(std::vector<GLSurface::Overlay>& pictures);

    /*!
     The pictures of the shown pages as takeShownPictures gives them, changed
     or not: what is over the game now, for a picture of the whole screen.
     None without the toolkit.
    */
    static void copyShownPictures(std::vector<GLSurface::Overlay>& pictures);

private:
    std::unique_ptr<GtkWebPageToolkit::Page> page;
};

} // namespace platform

#endif
