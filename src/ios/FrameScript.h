#ifndef IOS_FRAMESCRIPT_H
#define IOS_FRAMESCRIPT_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace ios {

/*!
 @class FrameScript
 A plain-text file of things to do before given frames, standing in for a
 device's user and the services outside it in a run without them
 (--simulate, and files of the same form). Each line reads

     FRAME SOURCE ARGUMENTS...

 words apart by blanks: the frame (a whole number; frames count from 1,
 and a line for frame 0 runs before the first frame too), the source that
 acts on the line, and what the source takes. Blank lines and lines whose
 first word begins with "#" are skipped.

 Sources are registered by name before the file is read. A line whose frame
 is no whole number, which names no source or an unknown one, is skipped
 with a WARNING naming the file and its line number when the file is read;
 a line its source cannot use (it throws) likewise, when it runs. Lines run
 in frame order, lines of one frame in file order, each once. Main thread
 only.
*/
class FrameScript {
public:
    typedef std::vector<std::string> Arguments;
    /*! Acts on the words of a line after its source; throws a std::exception with the reason for words it cannot use.
     */
    typedef std::function<void(const Arguments&)> Source;

    FrameScript();
    ~FrameScript();

    /*! Registers source under name, in place of one of that name. */
    void addSource(const std::string& name, const Source& source);

    /*! Reads the file at path; throws IllegalArgumentException when it cannot be read. */
    void readFile(const std::string& path);
    /*! Reads text as the file named name (for the warnings). */
    void readText(const std::string& name, const std::string& text);

    /*! Runs the lines due up to and including frame that have not run. */
    void runFrame(uint64 frame);

    /*! How many lines wait to run. */
    std::size_t getPendingCount() const;

private:
    struct Line {
        uint32 number;
        std::string source;
        Arguments arguments;
    };

    std::string fileName;
    std::map<std::string, Source> sources;
    // By frame; the lines of one frame in file order.
    std::multimap<uint64, Line> pending;
};

} // namespace ios

#endif
