/*
 * Turns lines of text into calls of registered sources, timed by frame. Reading splits each line
 * into words, checks its frame and source, and queues it in a map sorted by frame; running a frame
 * takes the due lines from the front and hands their arguments to the source. Sources must be
 * registered before the text is read, since a line is checked against them at that moment.
 */
#include "ios/FrameScript.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"

namespace ios {

namespace {

// A whole decimal number of at most 18 digits, nothing else.
bool readFrame(const std::string& text, uint64& frame) {
    // Eighteen digits reach at most 999999999999999999, well below the limit of uint64, so stoull
    // cannot throw here. On false, frame is left as it was.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    frame = std::stoull(text);
    return true;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

FrameScript::FrameScript() = default;

FrameScript::~FrameScript() = default;

void FrameScript::addSource(const std::string& name, const Source& source) {
    sources[name] = source;
}

void FrameScript::readFile(const std::string& path) {
    // Binary mode leaves line ends as they are; a carriage return before the newline counts as a
    // blank in wordsOf and vanishes there.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        QPLX_THROW(::com::tessarine::core::IllegalArgumentException, "The file '" + path + "' cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    readText(path, text.str());
}

void FrameScript::readText(const std::string& name, const std::string& text) {
    fileName = name;
    std::istringstream lines(text);
    uint32 number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        // The test for no words must come first, as words[0] does not exist on a blank line.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        uint64 frame = 0;
        if (!readFrame(words[0], frame)) {
            QPLX_LOG_WARNING("%s line %u: '%s' is no frame number; the line is skipped.", name, number, words[0]);
        } else if (words.size() < 2) {
            QPLX_LOG_WARNING("%s line %u: no source after the frame; the line is skipped.", name, number);
        } else if (sources.find(words[1]) == sources.end()) {
            QPLX_LOG_WARNING("%s line %u: unknown source '%s'; the line is skipped.", name, number, words[1]);
        } else {
            pending.emplace(frame, Line{number, words[1], Arguments(words.begin() + 2, words.end())});
        }
    }
}

void FrameScript::runFrame(uint64 frame) {
    // Lines of frames that were passed over are caught up: with lines for 0, 5 and 9 waiting,
    // runFrame(5) runs the first two. The front is looked up anew on each turn because a source
    // may change the queue.
    while (!pending.empty() && pending.begin()->first <= frame) {
        // Taken out first: a source may run frames itself, and must not meet its own line again.
        const Line line = pending.begin()->second;
        pending.erase(pending.begin());
        try {
            sources[line.source](line.arguments);
        } catch (const std::exception& e) {
            // The exception ends here, so the lines after this one still run.
            QPLX_LOG_WARNING("%s line %u: %s; the line is skipped.", fileName, line.number, e.what());
        } catch (...) {
            QPLX_LOG_WARNING("%s line %u: %s; the line is skipped.", fileName, line.number,
                             "an exception of an unknown type");
        }
    }
}

std::size_t FrameScript::getPendingCount() const {
    return pending.size();
}

} // namespace ios
