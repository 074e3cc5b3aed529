#ifndef PEVRIXJS_BENCH_BENCHPAGE_H
#define PEVRIXJS_BENCH_BENCHPAGE_H

#include "com/tessarine/core/Logger.h"
#include "support/PageTestHost.h"
#include "support/StorageRoots.h"

/*!
 The tests' page host as a benchmark runs a game on it: the game's storage
 folders in a temporary folder of its own, gone at the end, and the log
 from warnings up, as a game's run logs (the host logs every level).
*/
class BenchPage {
public:
    BenchPage(int width, int height)
        : dataHome("XDG_DATA_HOME", storage.path.c_str()), temporary("TMPDIR", storage.path.c_str()),
          page(true, width, height) {
        com::tessarine::core::Logger::setMinimumLevel(com::tessarine::core::Logger::LEVEL_WARNING);
    }

private:
    // Made before the page, which reads the storage homes as it starts.
    testsupport::TemporaryFolder storage;
    testsupport::ScopedEnvironmentVariable dataHome;
    testsupport::ScopedEnvironmentVariable temporary;

public:
    testsupport::PageTestHost page;
};

#endif
