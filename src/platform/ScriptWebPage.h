#ifndef PLATFORM_SCRIPTWEBPAGE_H
#define PLATFORM_SCRIPTWEBPAGE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/WebPage.h"

namespace platform {

/*!
 @class ScriptWebPage
 The page view that runs without a display: a page's scripts, and nothing
 else. No DOM, no drawing, no history. Each page is its own script engine
 (context group and global context, the global object being window), so the
 game's context and its values are never touched. The page has alert,
 console and one-shot setTimeout/clearTimeout on the loop's timers (virtual
 time when the loop's clock is virtual).

 A load runs on a later pass: started, then the reader gets the page and its
 scripts, which run in document order, each under its own URL as the file
 name, after the start scripts; then finished, or failed with the reader's
 error. A load replaced by another, or cut short by close, reports nothing
 more. Loop thread only.
*/
class ScriptWebPage : public WebPage {
public:
    /*! One script of a page, with the URL it came from (the page's own for inline scripts). */
    struct PageScript {
        std::string url;
        std::string text;
    };
    /*! How a read ends: the scripts when ok, otherwise the error's code and message. */
    typedef std::function<void(bool ok, const std::vector<PageScript>& scripts, int32 code, const std::string& message)>
        ReadCallback;
    /*! Reads url's page and its scripts and calls back once, never inside the call. */
    typedef std::function<void(const std::string& url, const ReadCallback& done)> PageReader;

    /*! A blank page on loop; delegate must outlive it or the page must be closed first. */
    ScriptWebPage(MainLoop& loop, Delegate& delegate, const PageReader& reader);
    ~ScriptWebPage() override;

    ScriptWebPage(const ScriptWebPage&) = delete;
    ScriptWebPage& operator=(const ScriptWebPage&) = delete;

    void load(const std::string& url) override;
    /*! Run after the page's scripts were read, before the first of them. */
    void setStartScripts(const std::vector<std::string>& scripts) override;
    std::string getURL() const override;
    std::string evaluate(const std::string& script) override;
    void setFrame(float32 x, float32 y, float32 width, float32 height) override;
    void setVisible(bool visible) override;
    void close() override;

    /*! The timers the page has set and not yet run or cleared. */
    std::size_t getPendingTimerCount() const;

    /*! State shared with the engine's callbacks and the loop's tasks. */
    struct Engine;

private:
    void startLoad(uint64 generation);
    static void runScripts(const std::shared_ptr<Engine>& engine, uint64 generation,
                           const std::vector<PageScript>& scripts);

    MainLoop& loop;
    PageReader reader;
    std::shared_ptr<Engine> engine;
    std::string url;
};

} // namespace platform

#endif
