/*
 * Exercises SocketTCPAsio over real loopback connections: blocking and asynchronous connects and
 * transfers, the errors they answer and the exceptions they throw. A TestServer runs its own
 * io_context on its own thread and plays the peer in one of three modes, while the sockets of a
 * fixture test share that fixture's scheduler. Asynchronous outcomes travel from the I/O thread to
 * the test through promises, on which the test waits for up to five seconds. The scheduler is
 * asked to end its calls after each fixture test, so a socket thread left running fails a test
 * whose own checks passed.
 */
#include "com/tessarine/core/net/SocketTCPAsio.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/net/SocketCreatorAsio.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"

namespace {

using boost::asio::ip::tcp;
using com::tessarine::core::Data;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::SocketTCP;
using com::tessarine::core::net::SocketTCPAsio;
using com::tessarine::core::net::SPSocketTCP;

// A null result becomes an empty string, so a failed read shows as a mismatch rather than a null
// dereference. The explicit length keeps zero bytes, which the large-buffer test has in its
// pattern.
std::string textOf(const SPData& data) {
    return data ? std::string(reinterpret_cast<const char*>(data->getBytes()), data->getLength()) : std::string();
}

// A TCP server on its own thread: echoes what it gets, closes each connection at once, or only collects.
class TestServer {
public:
    enum class Mode { Echo, CloseAtOnce, Collect };

    // Port 0 lets the system pick a free port, which port() reports afterwards. The acceptor binds
    // and listens while it is constructed, so a client may connect as soon as the server object
    // exists.
    explicit TestServer(Mode mode, const tcp::endpoint& at = tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0))
        : acceptor(io, at), mode(mode) {
        // The first accept must be pending before the thread starts: io_context::run returns once
        // it has no work, and the thread would end at once.
        accept();
        thread = std::thread([this]() { io.run(); });
    }

    // stop() makes run() return without completing what is pending. Only after the join can no
    // handler touch the members that are destroyed next.
    ~TestServer() {
        io.stop();
        thread.join();
    }

    unsigned short port() const { return acceptor.local_endpoint().port(); }

    // Waits up to five seconds for length bytes to have arrived, then answers what arrived.
    std::string collected(std::size_t length) {
        // 500 rounds of 10 ms make the five seconds. A length of 0 skips the wait, and after a
        // time-out the caller gets whatever part has arrived.
        for (int i = 0; i < 500 && collectedLength() < length; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

private:
    // Lives as long as a pending handler holds its shared_ptr. When a handler returns without
    // starting another operation, the last reference goes and the socket closes. It must be
    // created by make_shared, since serve() calls shared_from_this().
    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(TestServer& server, tcp::socket socket) : server(server), socket(std::move(socket)) {}

        void serve() {
            const std::shared_ptr<Connection> self = shared_from_this();
            socket.async_read_some(boost::asio::buffer(buffer), [self](boost::system::error_code error, std::size_t n) {
                // The client's close arrives here as an error too and ends the chain of reads.
                if (error) {
                    return;
                }
                if (self->server.mode == Mode::Collect) {
                    // The lock is still held when serve() starts the next read. That cannot
                    // deadlock, because async_read_some never runs its handler inside the call
                    // itself.
                    std::lock_guard<std::mutex> lock(self->server.mutex);
                    self->server.received.append(self->buffer.data(), n);
                    self->serve();
                    return;
                }
                // async_write completes only after all n bytes are sent or an error occurs. The
                // next read has to wait for that, since it would overwrite the same buffer.
                boost::asio::async_write(self->socket, boost::asio::buffer(self->buffer.data(), n),
                                         [self](boost::system::error_code written, std::size_t) {
                                             if (!written) {
                                                 self->serve();
                                             }
                                         });
            });
        }

        TestServer& server;
        tcp::socket socket;
        // A read takes at most 65536 bytes, so the 4 MiB of the large write arrive in at least 64
        // pieces.
        std::array<char, 65536> buffer;
    };

    // Each completed accept starts the next one, so one server takes any number of connections in
    // turn; an error ends the loop.
    void accept() {
        acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (error) {
                return;
            }
            // In CloseAtOnce mode nothing takes over the accepted socket, so it is destroyed, and
            // thereby closed, when this handler returns.
            if (mode != Mode::CloseAtOnce) {
                std::make_shared<Connection>(*this, std::move(socket))->serve();
            }
            accept();
        });
    }

    std::size_t collectedLength() {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }

    // Declared first because the acceptor is built on it and has to be destroyed before it.
    boost::asio::io_context io;
    tcp::acceptor acceptor;
    const Mode mode;
    std::thread thread;
    std::mutex mutex;
    std::string received;
};

// A port on 127.0.0.1 where nothing listens.
unsigned short refusedPort() {
    // The system picks a free port for the acceptor, and the return closes it again, so a connect
    // to that port is refused.
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    return acceptor.local_endpoint().port();
}

class SocketTCPAsioTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so the sockets and servers held there
    // are already released.
    void TearDown() override {
        // Every I/O thread must have ended: none may outlive its socket's work.
        EXPECT_TRUE(scheduler->endBackgroundCalls(5000));
    }

    std::shared_ptr<SocketTCPAsio> newSocket() { return std::make_shared<SocketTCPAsio>(scheduler); }

    std::shared_ptr<ios::com::tessarine::core::util::IOSScheduler> scheduler =
        std::make_shared<ios::com::tessarine::core::util::IOSScheduler>();
};

TEST_F(SocketTCPAsioTest, ConnectsByPortNumberAndByServiceTextAlike) {
    TestServer server(TestServer::Mode::Echo);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "service text" : "port number");
        const std::shared_ptr<SocketTCPAsio> socket = newSocket();
        // connect and write answer an SPError that is null on success, hence the ASSERT_FALSE on
        // them.
        const SPError error = asText ? socket->connect("127.0.0.1", std::to_string(server.port()))
                                     : socket->connect("127.0.0.1", server.port());
        ASSERT_FALSE(error) << error->getMessage();
        ASSERT_FALSE(socket->write(Data::New("ping\n")));
        EXPECT_EQ("ping\n", textOf(socket->readUntil('\n', nullptr)));
    }
}

TEST_F(SocketTCPAsioTest, ReadUntilLeavesTheRestForTheNextRead) {
    TestServer server(TestServer::Mode::Echo);
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    ASSERT_FALSE(socket->connect("127.0.0.1", server.port()));
    // The delimiter sits in the middle of the echo: readUntil answers the four bytes up to and
    // including it, and "def" must not get lost.
    ASSERT_FALSE(socket->write(Data::New("abc\ndef")));
    EXPECT_EQ("abc\n", textOf(socket->readUntil('\n', nullptr)));

    // A read takes as many bytes as it received, from the front: what readUntil left comes first.
    ASSERT_FALSE(socket->write(Data::New("ghi")));
    // Gives the echo time to arrive whole. With "def" buffered and the three bytes "ghi" received,
    // read takes three bytes from the front, "def", and leaves "ghi" for the last call.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SPError error;
    EXPECT_EQ("def", textOf(socket->read(&error)));
    EXPECT_FALSE(error);
    // The delimiter is buffered already: nothing more is read, and the call does not block.
    EXPECT_EQ("ghi", textOf(socket->readUntil(std::string("hi"), nullptr)));
}

TEST_F(SocketTCPAsioTest, ReadAfterThePeerClosedAnswersNullAndTheEndOfStream) {
    TestServer server(TestServer::Mode::CloseAtOnce);
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    // The connect succeeds although the server closes right after accepting; only the read that
    // follows meets the end of the stream.
    ASSERT_FALSE(socket->connect("127.0.0.1", server.port()));
    SPError error;
    EXPECT_FALSE(socket->read(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(static_cast<int>(boost::asio::error::eof), error->getCode());
    EXPECT_EQ("End of file", error->getMessage());
    EXPECT_FALSE(socket->readUntil('\n', nullptr)); // no error pointer: the failure is only the null result
}

TEST_F(SocketTCPAsioTest, AnUnconnectedSocketRefusesTransfersAndIgnoresClose) {
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    // Closing before any connect must pass without an exception.
    socket->close();
    const auto noRead = [](const SPSocketTCP&, const SPData&, const SPError&) {};
    // The asynchronous calls are expected to throw to their caller as the blocking ones do, not to
    // report the missing connection through the callback.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {"write", [&]() { socket->write(Data::New("x")); }, "Trying to write in a not connected socket"},
        {"writeAsync", [&]() { socket->writeAsync(Data::New("x"), noRead); }, "Trying to write in a not connected socket"},
        {"read", [&]() { socket->read(nullptr); }, "Trying to read in a not connected socket"},
        {"readUntil", [&]() { socket->readUntil('\n', nullptr); }, "Trying to read in a not connected socket"},
        {"readAsync", [&]() { socket->readAsync(noRead); }, "Trying to read in a not connected socket"},
        {"readAsyncUntil", [&]() { socket->readAsyncUntil("\r\n", noRead); }, "Trying to read in a not connected socket"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        try {
            entry.call();
            // Reached only when the call returned normally. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "no exception";
        } catch (const IllegalStateException& exception) {
            EXPECT_TRUE(testsupport::IsDecorated(exception.what(), "IllegalStateException", entry.text, "SocketTCPAsio"));
        }
    }
}

TEST_F(SocketTCPAsioTest, WriteSendsEveryByteOfALargeBuffer) {
    TestServer server(TestServer::Mode::Collect);
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    ASSERT_FALSE(socket->connect("127.0.0.1", server.port()));
    const uint32_t length = 4 * 1024 * 1024;
    const SPData data = std::make_shared<Data>(length);
    for (uint32_t i = 0; i < length; ++i) {
        // i * 7 alone repeats every 256 bytes; the slowly growing i / 251 shifts it, so lost or
        // swapped blocks show. Byte 0 is 0, while byte 65536 is 5, because 65536 * 7 adds nothing
        // modulo 256 and 65536 / 251 = 261.
        data->getBytes()[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    ASSERT_FALSE(socket->write(data));
    // Comparing inside EXPECT_TRUE keeps megabytes of binary out of a failure message, which gives
    // only the size received; collected(0) answers that without waiting again.
    EXPECT_TRUE(server.collected(length) == textOf(data)) << "the server got " << server.collected(0).size();
}

TEST_F(SocketTCPAsioTest, ABlockingConnectToARefusedPortAnswersTheErrorAndStaysUnconnected) {
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    const SPError error = socket->connect("127.0.0.1", refusedPort());
    ASSERT_TRUE(error);
    EXPECT_EQ(ECONNREFUSED, error->getCode());
    EXPECT_THROW(socket->write(Data::New("x")), IllegalStateException);
    // A name that does not resolve throws, whereas a refused connection is answered as an error.
    // The .invalid domain is reserved and never resolves.
    EXPECT_THROW(socket->connect("name.invalid", 80), boost::system::system_error);
}

TEST_F(SocketTCPAsioTest, ConnectAsyncToARefusedPortCallsBackWithTheErrorOnTheIOThread) {
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    std::promise<std::pair<SPSocketTCP, SPError>> outcome;
    std::thread::id callbackThread;
    socket->connectAsync("127.0.0.1", refusedPort(), [&](const SPSocketTCP& from, const SPError& error) {
        // Written before set_value, so the future's get() makes this plain variable visible to the
        // test thread without a lock.
        callbackThread = std::this_thread::get_id();
        outcome.set_value(std::make_pair(from, error));
    });
    std::future<std::pair<SPSocketTCP, SPError>> done = outcome.get_future();
    ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(5)));
    const std::pair<SPSocketTCP, SPError> result = done.get();
    EXPECT_EQ(socket, result.first);
    ASSERT_TRUE(result.second);
    EXPECT_EQ(ECONNREFUSED, result.second->getCode());
    EXPECT_NE(std::this_thread::get_id(), callbackThread);
}

TEST_F(SocketTCPAsioTest, AsynchronousOperationsChainOnTheIOThread) {
    TestServer server(TestServer::Mode::Echo);
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    std::promise<std::string> answer;
    // Each step starts in the callback of the one before. Every path sets the promise exactly
    // once, as a second set_value would throw, and the prefix of an error text tells which step
    // failed.
    socket->connectAsync("127.0.0.1", std::to_string(server.port()), [&](const SPSocketTCP& from, const SPError& error) {
        if (error) {
            answer.set_value("connect: " + error->getMessage());
            return;
        }
        // This callback runs after the outer one has returned, so it uses the socket it is handed
        // and not the reference named from.
        from->writeAsync(Data::New("hello\nworld"), [&](const SPSocketTCP& writer, const SPData&, const SPError& written) {
            if (written) {
                answer.set_value("write: " + written->getMessage());
                return;
            }
            writer->readAsyncUntil('\n', [&](const SPSocketTCP&, const SPData& line, const SPError& readError) {
                answer.set_value(readError ? "read: " + readError->getMessage() : textOf(line));
            });
        });
    });
    std::future<std::string> done = answer.get_future();
    ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ("hello\n", done.get());
}

TEST_F(SocketTCPAsioTest, ANameWithSeveralAddressesConnectsThroughTheOneThatListens) {
    boost::asio::io_context io;
    tcp::resolver resolver(io);
    boost::system::error_code unresolved;
    const tcp::resolver::results_type addresses =
        resolver.resolve("localhost", "0", tcp::resolver::address_configured, unresolved);
    if (unresolved) {
        // A machine whose only interface is the loopback one (a bare container) answers no configured address.
        GTEST_SKIP() << "\"localhost\" does not resolve here: " << unresolved.message();
    }
    if (addresses.size() < 2) {
        GTEST_SKIP() << "\"localhost\" resolves to one address here: the second address cannot be tried.";
    }
    // The service "0" gives the endpoint port 0, so the server takes a free port on the second
    // address only. A connect by name that tries the addresses in order has to get past the first
    // one.
    tcp::endpoint second = std::next(addresses.begin())->endpoint();
    TestServer server(TestServer::Mode::Echo, second);
    const std::string port = std::to_string(server.port());

    const std::shared_ptr<SocketTCPAsio> blocking = newSocket();
    EXPECT_FALSE(blocking->connect("localhost", port));

    const std::shared_ptr<SocketTCPAsio> asynchronous = newSocket();
    std::promise<SPError> outcome;
    asynchronous->connectAsync("localhost", port, [&](const SPSocketTCP&, const SPError& error) { outcome.set_value(error); });
    std::future<SPError> done = outcome.get_future();
    ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(5)));
    EXPECT_FALSE(done.get());
}

TEST_F(SocketTCPAsioTest, AThrowingCallbackIsLoggedOnTheIOThread) {
    const std::shared_ptr<SocketTCPAsio> socket = newSocket();
    ::testing::internal::CaptureStdout();
    socket->connectAsync("127.0.0.1", refusedPort(), [](const SPSocketTCP&, const SPError&) {
        throw std::runtime_error("the callback failed");
    });
    // Waiting here, before the capture ends, makes sure the I/O thread has written its log line.
    // TearDown calls endBackgroundCalls once more, which must succeed again.
    EXPECT_TRUE(scheduler->endBackgroundCalls(5000));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "The socket's I/O thread caught an error: the callback failed"));
}

TEST_F(SocketTCPAsioTest, DroppingASocketWithAReadPendingEndsItsThreadWithoutTheCallback) {
    TestServer server(TestServer::Mode::Echo);
    std::shared_ptr<SocketTCPAsio> socket = newSocket();
    std::promise<void> reading;
    // Atomic because the I/O thread would set it while the test thread reads it.
    std::atomic<bool> readCalledBack{false};
    socket->connectAsync("127.0.0.1", server.port(), [&](const SPSocketTCP& from, const SPError& error) {
        if (!error) {
            // Nothing was sent, so the echo server has nothing to answer and this read stays
            // pending.
            from->readAsync([&](const SPSocketTCP&, const SPData&, const SPError&) { readCalledBack = true; });
        }
        reading.set_value();
    });
    ASSERT_EQ(std::future_status::ready, reading.get_future().wait_for(std::chrono::seconds(5)));
    // Drops the test's own reference. If the pending read kept the socket alive, its thread would
    // not end and the next check would fail.
    socket.reset();
    EXPECT_TRUE(scheduler->endBackgroundCalls(5000));
    // Checked only after the thread has ended, so a late callback cannot slip past.
    EXPECT_FALSE(readCalledBack);
}

TEST(SocketCreatorAsioTest, CreatesUnconnectedSocketsAndBothAreKnownByName) {
    com::tessarine::core::net::SocketCreatorAsio creator;
    const SPSocketTCP socket = creator.createSocketTCP();
    ASSERT_TRUE(socket);
    EXPECT_EQ("com::tessarine::core::net::SocketTCPAsio", socket->getClass()->getName());
    EXPECT_THROW(socket->read(nullptr), IllegalStateException);
    // The concrete class can be created by its name, whereas asking for an instance of SocketTCP
    // the same way throws.
    EXPECT_TRUE(com::tessarine::core::Class::forName("com::tessarine::core::net::SocketTCPAsio")->newInstance());
    EXPECT_THROW(com::tessarine::core::Class::forName("com::tessarine::core::net::SocketTCP")->newInstance(),
                 IllegalStateException);
}

} // namespace
