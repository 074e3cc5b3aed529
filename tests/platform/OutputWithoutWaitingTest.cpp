#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/OutputWithoutWaiting.h"

using platform::OutputWithoutWaiting;

namespace {

std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// Fills the writing end until it takes no more (it is made non-blocking for that, and blocking again after).
void fill(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    const std::vector<char> block(4096, 'x');
    while (write(descriptor, block.data(), block.size()) > 0) {
    }
    // A block that does not fit whole is refused whole: the room left is filled a byte at a time.
    while (write(descriptor, block.data(), 1) > 0) {
    }
    fcntl(descriptor, F_SETFL, flags);
}

// Each kind of output takes a line when it has room, and refuses it at once, without SIGPIPE (which ends this test
// program), when it is full or nobody reads it. The descriptors block: only the writer may not wait.
TEST(OutputWithoutWaitingTest, WritesWhatTheOutputTakesAtOnceAndNeverWaits) {
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    EXPECT_TRUE(OutputWithoutWaiting::write(pipeEnds[1], "a line\n"));
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ("a line\n", readAll(pipeEnds[0]));
    fill(pipeEnds[1]);
    EXPECT_FALSE(OutputWithoutWaiting::write(pipeEnds[1], "a line\n")) << "a full pipe";
    close(pipeEnds[0]);
    EXPECT_FALSE(OutputWithoutWaiting::write(pipeEnds[1], "a line\n")) << "a pipe nobody reads";
    close(pipeEnds[1]);

    int socketEnds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds));
    EXPECT_TRUE(OutputWithoutWaiting::write(socketEnds[0], "a line\n"));
    fill(socketEnds[0]);
    EXPECT_FALSE(OutputWithoutWaiting::write(socketEnds[0], "a line\n")) << "a full socket";
    close(socketEnds[1]);
    EXPECT_FALSE(OutputWithoutWaiting::write(socketEnds[0], "a line\n")) << "a socket nobody reads";
    close(socketEnds[0]);

    FILE* const file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(OutputWithoutWaiting::write(fileno(file), "a line\n"));
    std::rewind(file);
    char line[16] = {};
    EXPECT_NE(nullptr, std::fgets(line, sizeof line, file));
    EXPECT_EQ(std::string("a line\n"), line);
    std::fclose(file);

    EXPECT_FALSE(OutputWithoutWaiting::write(-1, "a line\n")) << "no descriptor";
}

} // namespace
