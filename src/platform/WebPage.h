#ifndef PLATFORM_WEBPAGE_H
#define PLATFORM_WEBPAGE_H

#include <functional>
#include <string>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class WebPage
 One native page view: it loads a URL, evaluates script in its page and
 reports its loads and the page's alert calls to its delegate. What it shows
 and how it loads depend on the backend (ScriptWebPage runs a page's scripts
 only). A page is never reused for a second view; close it before releasing
 it, and release it outside its own delegate calls (the page is running
 script then). Loop thread only.

 Defined in this header alone: the pages' module (GtkWebPageToolkit)
 implements it and calls its delegates without linking the program.
*/
class WebPage {
public:
    /*!
     @class Delegate
     Hears of one page's loads and of its alert and console calls, always on
     the loop's thread and never after WebPage::close. The page's script waits
     inside alert until pageAlert returns. A delegate must not throw.
    */
    class Delegate {
    public:
        virtual ~Delegate() = default;

        virtual void pageLoadStarted() = 0;
        /*! The page and its scripts have loaded. */
        virtual void pageLoadFinished() = 0;
        /*! The load failed with code and message; a load replaced by a newer one reports nothing. */
        virtual void pageLoadFailed(int32 code, const std::string& message) = 0;
        /*! The page called alert with text (UTF-8). */
        virtual void pageAlert(const std::string& text) = 0;
        /*! The page wrote a console line; level as the system's logger counts (0 debug to 3 error). */
        virtual void pageConsoleMessage(int32 level, const std::string& text) = 0;
        /*! A script of the page threw: the exception's text, its line (0 unknown) and file (may be empty). */
        virtual void pageScriptException(const std::string& message, int32 line, const std::string& file) = 0;
        /*!
         Why the page may not go to url (a load, or a navigation of the page
         or of one of its frames); empty when it may. Asked at once, also
         while evaluate waits: it must not call the page.
        */
        virtual std::string pageRefusal(const std::string& url) = 0;
        /*!
         Opens the file that the page reads by the "file:" URL url (the page
         itself, its images, scripts, styles and requests), deciding at the
         open where the file may come from and whether the page that asks,
         at the address page, may read it: answers its open descriptor,
         which the page closes, or -1 with a code and a message saying why
         not. page is empty when the page that asks cannot be told. Asked at
         once, also while evaluate waits: it must not call the page.
        */
        virtual int pageOpenFile(const std::string& url, const std::string& page, int32& code,
                                 std::string& message) = 0;
    };

    /*! What a pointer over the page does. */
    enum PointerPhase { POINTER_DOWN, POINTER_MOVE, POINTER_UP };

    virtual ~WebPage() = default;

    /*! Starts loading url on a later pass, replacing a load in progress. */
    virtual void load(const std::string& url) = 0;
    /*!
     Scripts that every document the page loads from now on (a load, a
     navigation of the page) runs first, each on its own and in order, before
     any script of its own: what the page's own scripts find from their start.
     Replaces the scripts set before; a load already under way may run
     either.
    */
    virtual void setStartScripts(const std::vector<std::string>& scripts) = 0;
    /*! The URL of the current load; empty before the first. */
    virtual std::string getURL() const = 0;
    /*!
     Runs script in the page and answers its completion value as text: empty
     for undefined and null, and when the script throws (reported to the
     delegate).
    */
    virtual std::string evaluate(const std::string& script) = 0;
    /*! Hears the completion value of an evaluation that was not waited for, as evaluate answers it. */
    typedef std::function<void(const std::string& value)> Answer;
    /*!
     Runs script in the page without waiting for the page: in order with the
     page's other evaluations, what it throws reported to the delegate as
     evaluate reports it. answered, when given, hears the completion value,
     never after close. A page whose evaluations cost no wait (this default)
     evaluates at once and answers within the call; one whose page runs
     elsewhere answers on a later pass of the loop.
    */
    virtual void evaluateWithoutWaiting(const std::string& script, const Answer& answered) {
        const std::string value = evaluate(script);
        if (answered) {
            answered(value);
        }
    }
    /*! Frame in points and visibility; a page that draws nothing only keeps them. */
    virtual void setFrame(float32 x, float32 y, float32 width, float32 height) = 0;
    virtual void setVisible(bool visible) = 0;
    /*!
     A pointer of the window over the page goes down, moves while down, or
     goes up, at x, y in the page's points from its frame's top-left corner:
     the page takes it as its mouse's left button. A page that draws nothing
     has nothing to point at and ignores it, as a closed page does.
    */
    virtual void pointer(PointerPhase, float32, float32) {}
    /*! Stops every load, timer and delegate call; evaluate does nothing from then on. */
    virtual void close() = 0;
};

} // namespace platform

#endif
