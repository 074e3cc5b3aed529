/*
 * Reads the command line into a ProgramOptions value in one pass from left to right, checking
 * values as they come. The first mistake ends the pass and is returned as text in place of the
 * options; --help ends it too. Rules that involve several options, or the folder, are tested after
 * the loop, when the order of the words no longer matters. Numbers go through one strict reader,
 * so signs, blanks and trailing letters are refused alike.
 */
#include "ios/ProgramOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/tessarine/core/Logger.h"

namespace ios {

namespace {

// A whole decimal number of at most max, with nothing after it.
bool readNumber(const std::string& text, uint64 max, uint64& value) {
    // Twenty digits are enough for the largest uint64, 18446744073709551615; longer text is
    // refused even if it is only leading zeros. The digit test shuts out the signs and blanks that
    // strtoull would accept.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
    // Twenty digits can still be too many: 99999999999999999999 makes strtoull set errno to
    // ERANGE. errno is cleared first so that an older error is not taken for this one.
    if (errno != 0 || read > max) {
        return false;
    }
    value = read;
    return true;
}

// A tebibyte: more than any machine this runs on lends a game.
const uint64 MAX_MEMORY_BUDGET_MIB = 1048576;

bool readSize(const std::string& text, uint32& width, uint32& height) {
    const std::string::size_type x = text.find('x');
    uint64 w = 0;
    uint64 h = 0;
    const uint64 largest = 16384;
    // "1024x768" splits at the first x into "1024" and "768"; "1024x768x2" leaves "768x2", which
    // the digit test refuses, and "x768" fails on its empty width. The missing x must be tested
    // first, before its position is used to cut the text. Both numbers are at most 16384, so the
    // casts below lose nothing.
    if (x == std::string::npos || !readNumber(text.substr(0, x), largest, w) ||
        !readNumber(text.substr(x + 1), largest, h) || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<uint32>(w);
    height = static_cast<uint32>(h);
    return true;
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Starts from fresh defaults, so whatever was read before the mistake is dropped and a caller
// should look at request and mistake alone.
ProgramOptions mistaken(const std::string& what) {
    ProgramOptions options;
    options.request = ProgramOptions::MISTAKE;
    options.mistake = what;
    return options;
}

} // namespace

ProgramOptions ProgramOptions::parse(int argc, char** argv) {
    ProgramOptions options;
    // Decided before the loop: --headless can turn a windowed run into a headless one, but no
    // option turns it back.
    options.headless = !hasDisplay();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help") {
            // Returns at once, so words after --help are not checked and no folder is needed. A
            // mistake before it wins: "--size 0x0 --help" reports the size.
            options.request = HELP;
            return options;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--gles1") {
            options.openGLES1 = true;
        } else if (argument == "--size") {
            // The || skips ++i when there is no value, so argv is not read past its last word.
            // When there is one, ++i also moves the loop past it, so it is not taken for the
            // folder.
            if (!hasValue || !readSize(argv[++i], options.width, options.height)) {
                return mistaken("--size takes WIDTHxHEIGHT, each from 1 to 16384, for example 1024x768");
            }
        } else if (argument == "--frames") {
            // 0 is refused here because the frames field uses it for a run without a set end.
            if (!hasValue || !readNumber(argv[++i], std::numeric_limits<uint64>::max(), options.frames) ||
                options.frames == 0) {
                return mistaken("--frames takes a whole number of frames greater than 0");
            }
        } else if (argument == "--screenshot") {
            // An empty name would look the same as the option not being given, since an empty
            // field means none; so it is a mistake here and for the other text options below. The
            // value is otherwise taken as it stands, even if it begins with "--".
            if (!hasValue || std::strlen(argv[i + 1]) == 0) {
                return mistaken("--screenshot takes the name of the PNG file to write");
            }
            options.screenshot = argv[++i];
        } else if (argument == "--simulate") {
            if (!hasValue || std::strlen(argv[i + 1]) == 0) {
                return mistaken("--simulate takes the name of the simulation file");
            }
            options.simulate = argv[++i];
        } else if (argument == "--touches") {
            if (!hasValue || std::strlen(argv[i + 1]) == 0) {
                return mistaken("--touches takes the name of the touches file");
            }
            options.touches = argv[++i];
        } else if (argument == "--audio-out") {
            if (!hasValue || std::strlen(argv[i + 1]) == 0) {
                return mistaken("--audio-out takes the name of the WAV file to write");
            }
            options.audioOutput = argv[++i];
        } else if (argument == "--log-level") {
            if (!hasValue || !::com::tessarine::core::Logger::levelNamed(argv[++i], options.logLevel)) {
                return mistaken("--log-level takes debug, info, warning or error");
            }
        } else if (argument == "--open-url") {
            if (!hasValue || std::strlen(argv[i + 1]) == 0) {
                return mistaken("--open-url takes the URL to open");
            }
            options.openURL = argv[++i];
        } else if (argument == "--memory-budget") {
            // The upper limit also keeps the shift to bytes in memoryBudgetBytes within uint64; 0
            // is refused because it marks that the user made no choice.
            if (!hasValue || !readNumber(argv[++i], MAX_MEMORY_BUDGET_MIB, options.memoryBudgetMiB) ||
                options.memoryBudgetMiB == 0) {
                return mistaken("--memory-budget takes a whole number of MiB from 1 to 1048576, for example 1024");
            }
        } else if (argument.compare(0, 2, "--") == 0) {
            // Must stay after the known options, as it catches whatever else begins with two
            // dashes. A word with a single dash, such as "-x", goes on to be taken as the folder.
            return mistaken("unknown option " + argument);
        } else if (options.applicationFolder.empty()) {
            // The folder may stand before, between or after the options. An empty word leaves the
            // field empty and ends up reported as missing.
            options.applicationFolder = argument;
        } else {
            return mistaken("only one application folder can be run");
        }
    }
    if (options.applicationFolder.empty()) {
        return mistaken("the application folder is missing");
    }
    // Tested after the loop because --headless may follow --audio-out. Without a display the run
    // is headless already, and the option passes without --headless.
    if (!options.audioOutput.empty() && !options.headless) {
        return mistaken("--audio-out needs a headless run: in a window the sound goes to the sound card");
    }
    // Set last: request is MISTAKE by default and becomes RUN once the checks above have passed.
    options.request = RUN;
    return options;
}

uint64 ProgramOptions::memoryBudgetBytes() const {
    // Shifting by 20 turns MiB into bytes: 1024 gives 1073741824, and the largest choice, 1048576,
    // gives 2 to the power of 40.
    return memoryBudgetMiB != 0 ? memoryBudgetMiB << 20 : ::com::tessarine::core::util::MemoryBudget::defaultLimit();
}

std::string ProgramOptions::usage() {
    // Kept by hand beside parse and the defaults in the header: a new option or a changed default,
    // such as 1024x768, has to be altered here too.
    return "Usage: pevrixjs [options] APP_DIR\n"
           "Runs the application package in APP_DIR (the folder that holds\n"
           "QPLXApplicationFrameworkConfiguration.cf and the game's files).\n"
           "\n"
           "  --headless         draw off screen (the default when there is no display)\n"
           "  --size WxH         the screen size in pixels (default 1024x768)\n"
           "  --frames N         finish after N display frames (60 a second)\n"
           "  --screenshot FILE  after the last frame, write what was drawn to FILE as PNG\n"
           "  --gles1            draw with OpenGL ES 1.1 instead of 2.0\n"
           "  --simulate FILE    do what FILE says before given frames, in place of a user:\n"
           "                     lines \"FRAME SOURCE ARGS...\" (# starts a comment line), e.g.\n"
           "                       30 dialog button 0      press button 0 of the oldest open dialog\n"
           "                       30 dialog text a b      type \"a b\" into the oldest text dialog\n"
           "                       30 dialog dismiss       close the oldest dialog as the system does\n"
           "                       30 memory warning       the system is short of memory\n"
           "  --touches FILE     touch the screen as FILE says, before given frames: lines\n"
           "                     \"FRAME down|move|up|cancel ID X Y\", ID naming the finger and\n"
           "                     X Y its position in points; a frame's lines of one kind that\n"
           "                     follow each other are one touch event, e.g.\n"
           "                       10 down 1 100 200       a finger goes down\n"
           "                       12 up 1 100 200         and up again: a tap\n"
           "  --audio-out FILE   headless: write the sound to FILE as WAV (float, 48000 Hz, stereo)\n"
           "  --log-level LEVEL  write only lines of LEVEL and above: debug, info, warning or\n"
           "                     error, from the program's first line on (PEVRIXJS_LOG_LEVEL\n"
           "                     in the environment does the same; this option wins)\n"
           "  --open-url URL     once started, ask the application to open URL, as when\n"
           "                     another program hands it one (a sign-in's return address)\n"
           "  --memory-budget MB the MiB a game may hold in canvases, images, WebGL textures\n"
           "                     and buffers (default a quarter of the memory the process\n"
           "                     has, at most 512); what would go past it is refused\n"
           "  --help             print this text\n";
}

} // namespace ios
