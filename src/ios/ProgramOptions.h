#ifndef IOS_PROGRAMOPTIONS_H
#define IOS_PROGRAMOPTIONS_H

#include <string>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace ios {

/*!
 @class ProgramOptions
 The command line of the program:

     pevrixjs [--headless] [--size WxH] [--frames N] [--screenshot FILE] [--gles1] [--simulate FILE] [--touches FILE] [--audio-out FILE]
              [--log-level LEVEL] [--open-url URL] [--memory-budget MB] APP_DIR
*/
class ProgramOptions {
public:
    /*! What the command line asks for. */
    enum Request { RUN, HELP, MISTAKE };

    /*! Reads argv; windowed unless asked, or unless neither DISPLAY nor WAYLAND_DISPLAY is set. */
    static ProgramOptions parse(int argc, char** argv);

    /*! The text --help prints. */
    static std::string usage();

    Request request = MISTAKE;
    /*! What was wrong with the command line, for MISTAKE. */
    std::string mistake;

    std::string applicationFolder;
    bool headless = true;
    uint32 width = 1024;
    uint32 height = 768;
    /*! Display frames (60 a second) to run before finishing; 0 runs until the program is told to end. */
    uint64 frames = 0;
    std::string screenshot;
    bool openGLES1 = false;
    /*! The simulation file (FrameScript): what a user and the world outside do, frame by frame; empty for none. */
    std::string simulate;
    /*! The touches file (TouchSimulation): a user's fingers, frame by frame; empty for none. */
    std::string touches;
    /*! Headless only: the WAV file (32-bit float, 48,000 Hz stereo) the sound is written to; empty for none. */
    std::string audioOutput;
    /*! The lowest level of the lines written from the start of the run (Logger's user minimum); -1 for none. */
    int32 logLevel = -1;
    /*! The URL the application is asked to open once started (as if another program handed it one); empty for none. */
    std::string openURL;
    /*!
     The MiB a game may hold in canvases, images, WebGL textures and buffers (WebKitContext::getMemoryBudget),
     as the user chose; 0 when the user did not choose.
    */
    uint64 memoryBudgetMiB = 0;

    /*! The bytes of the memory budget: the user's choice, even past what the process has, else the default. */
    uint64 memoryBudgetBytes() const;
};

} // namespace ios

#endif
