/*
 * Moves bytes over a TCP connection with Boost.Asio, either blocking on the caller's thread or
 * through callbacks on a background thread. Both ways use one State, which holds the service, the
 * socket and the input buffer. An asynchronous method queues its operation first and then calls
 * startIOThread, since a service with nothing pending returns from run. Callbacks hold only a weak
 * pointer to the socket, so a pending operation does not keep it alive. Closing sets a flag that
 * completions test before they call back, then stops the service.
 */
#include "com/tessarine/core/net/SocketTCPAsio.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"

QPLX_REGISTER_CLASS(com::tessarine::core::net::SocketTCPAsio)

namespace com {
namespace tessarine {
namespace core {
namespace net {

using boost::asio::ip::tcp;
using boost::system::error_code;

// What the I/O thread touches. The socket and its I/O thread own it together, so that the thread never runs a
// service that has been destroyed under it. Handlers hold it by plain pointer: they run only inside that service.
struct SocketTCPAsio::State {
    // Must stay ahead of socket and resolver: the resolver is built from it, and members die in
    // reverse order, so both are gone before their service is.
    boost::asio::io_context ioService;
    std::unique_ptr<tcp::socket> socket;
    tcp::resolver resolver{ioService};
    boost::asio::streambuf inputBuffer;

    // Set by close and by the socket's end: completions that were already queued are dropped uncalled.
    std::atomic<bool> closed{false};

    std::mutex threadMutex;
    bool threadRunning = false;

    bool onIOThread() { return ioService.get_executor().running_in_this_thread(); }
};

namespace {

typedef SocketTCPAsio::State State;
typedef std::weak_ptr<SocketTCP> WeakSocket;

// Makes an object even for a success code, so callers test the code first: a null error means
// success.
SPError toError(const error_code& error) {
    return std::make_shared<Error>(error.value(), error.message(), SPObject());
}

void storeError(SPError* out, const error_code& error) {
    if (out != nullptr) {
        *out = toError(error);
    }
}

// The first count buffered bytes, taken out of the buffer.
SPData takeInput(boost::asio::streambuf& input, std::size_t count) {
    count = std::min(count, input.size());
    const SPData data = std::make_shared<Data>(static_cast<uint32>(count));
    boost::asio::buffer_copy(boost::asio::buffer(data->getBytes(), count), input.data(), count);
    input.consume(count);
    return data;
}

// Ends the connection and the service; run on the I/O thread while it runs, so that no handler sees it half done.
void shutDown(State& state) {
    // The overloads with an error code do not throw, so a shutdown that fails, say because the
    // peer has gone, still leads on to close.
    error_code ignored;
    if (state.socket) {
        state.socket->shutdown(tcp::socket::shutdown_both, ignored);
        state.socket->close(ignored);
    }
    state.resolver.cancel();
    state.ioService.stop();
}

// Closes a socket that ever connected or has an I/O thread; does nothing otherwise.
void closeState(const std::shared_ptr<State>& state) {
    // Another thread does not touch the socket while the I/O thread runs: it sets closed and posts
    // the shutdown, then returns without waiting for it.
    std::unique_lock<std::mutex> lock(state->threadMutex);
    if (state->threadRunning && !state->onIOThread()) {
        state->closed = true;
        State* const raw = state.get();
        // A shared pointer here would make a cycle, the state owning a service whose queue owns
        // the state; runIOService's pointer keeps the state alive instead.
        boost::asio::post(state->ioService, [raw]() { shutDown(*raw); });
        return;
    }
    lock.unlock();
    if (state->socket || state->onIOThread()) {
        state->closed = true;
        shutDown(*state);
    }
}

// Runs the service until no operation is pending or it is stopped. A failure that escapes a handler is logged and
// the service goes on with the rest, rather than leaving the socket half way and ending the thread unexplained.
void runIOService(const std::shared_ptr<State>& state) {
    for (;;) {
        try {
            // After an exception run may be called again without restart, so the loop resumes with
            // the handlers still queued.
            state->ioService.run();
            break;
        } catch (const std::exception& exception) {
            QPLX_LOG_ERROR("The socket's I/O thread caught an error: %s", exception.what());
        } catch (...) {
            QPLX_LOG_ERROR("The socket's I/O thread caught an unknown error.");
        }
    }
    std::lock_guard<std::mutex> lock(state->threadMutex);
    state->threadRunning = false;
}

// Tries one address and lets the completion try the next. With two addresses, a failed first is
// closed and the second tried; if that fails too, next is the end and its error goes to callback.
// The next passed in must not be the end, as it is dereferenced at once. The handler's copy of
// endpoints keeps alive the list that next points into.
void connectFrom(State* state, const WeakSocket& owner, const ConnectAsyncCallbackFunctionType& callback,
                 const tcp::resolver::results_type& endpoints, tcp::resolver::results_type::const_iterator next) {
    const tcp::endpoint endpoint = next->endpoint();
    ++next;
    state->socket->async_connect(endpoint, [state, owner, callback, endpoints, next](const error_code& error) {
        if (state->closed) {
            return;
        }
        if (!error || next == endpoints.end()) {
            callback(owner.lock(), error ? toError(error) : SPError());
            return;
        }
        error_code ignored;
        // async_connect opens a closed socket for the endpoint's own protocol, so closing lets an
        // IPv4 address follow an IPv6 one.
        state->socket->close(ignored);
        connectFrom(state, owner, callback, endpoints, next);
    });
}

// Completes an asynchronous read of received new bytes.
auto readCompletion(State* state, const WeakSocket& owner, const WriteReadAsyncCallbackFunctionType& callback) {
    return [state, owner, callback](const error_code& error, std::size_t received) {
        if (state->closed) {
            return;
        }
        if (error) {
            callback(owner.lock(), SPData(), toError(error));
        } else {
            // received is the count of new bytes after async_read, but the length up to and
            // including the delimiter after async_read_until.
            callback(owner.lock(), takeInput(state->inputBuffer, received), SPError());
        }
    };
}

template <typename Delimiter>
SPData readBlockingUntil(State& state, const Delimiter& delimiter, SPError* errorOut) {
    error_code error;
    // The buffer may end up holding more than length: with "ab;cd" and the delimiter ';' length is
    // 3, "ab;" is answered and "cd" stays.
    const std::size_t length = boost::asio::read_until(*state.socket, state.inputBuffer, delimiter, error);
    if (error) {
        storeError(errorOut, error);
        return SPData();
    }
    return takeInput(state.inputBuffer, length);
}

} // namespace

SocketTCPAsio::SocketTCPAsio() : SocketTCPAsio(util::SPScheduler()) {
}

SocketTCPAsio::SocketTCPAsio(const util::SPScheduler& scheduler)
    : scheduler(scheduler), state(std::make_shared<State>()) {
}

// May run on the I/O thread, when a callback's shared pointer was the last; closeState then shuts
// down in place.
SocketTCPAsio::~SocketTCPAsio() {
    try {
        closeState(state);
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR("The socket did not close cleanly: %s", exception.what());
    }
}

std::weak_ptr<SocketTCP> SocketTCPAsio::self() {
    return std::dynamic_pointer_cast<SocketTCP>(weak_from_this().lock());
}

// Tests only that a socket is stored, not that it is open: after close the socket remains, and
// operations report the system's error instead of throwing. After a failed blocking connect it is
// gone, and they throw.
void SocketTCPAsio::requireSocket(const char* operation) const {
    if (!state->socket) {
        QPLX_THROW(IllegalStateException, std::string("Trying to ") + operation + " in a not connected socket");
    }
}

void SocketTCPAsio::startIOThread() {
    // Inside a handler run is already under way and will take up the operation just queued.
    if (state->onIOThread()) {
        return;
    }
    util::SPScheduler runner = scheduler;
    // Without a scheduler of its own the socket asks the application now, not at construction, so
    // it can be created before the application has one.
    if (!runner) {
        const framework::SPApplication application = framework::Application::getInstance();
        runner = application ? application->getScheduler() : util::SPScheduler();
    }
    if (!runner) {
        QPLX_THROW(IllegalStateException, "There is no scheduler to run the socket's I/O thread on.");
    }
    {
        std::lock_guard<std::mutex> lock(state->threadMutex);
        if (state->threadRunning) {
            return;
        }
        state->threadRunning = true;
        // A service that was stopped or ran out of work stays stopped, and run would return at
        // once without this.
        state->ioService.restart();
    }
    const std::shared_ptr<State> shared = state;
    try {
        runner->callFunctionInBackground([shared]() { runIOService(shared); }, true, "SocketTCPAsio");
    } catch (...) {
        std::lock_guard<std::mutex> lock(state->threadMutex);
        state->threadRunning = false;
        throw;
    }
}

SPError SocketTCPAsio::connect(const std::string& host, int port) {
    return connect(host, std::to_string(port));
}

SPError SocketTCPAsio::connect(const std::string& host, const std::string& service) {
    // A name that does not resolve throws here, before the stored socket is touched.
    const tcp::resolver::results_type endpoints =
        state->resolver.resolve(host, service, tcp::resolver::address_configured);
    // Clears the mark of an earlier close; otherwise the new connection's completions would be
    // dropped.
    state->closed = false;
    state->socket = std::make_unique<tcp::socket>(state->ioService);
    error_code error;
    boost::asio::connect(*state->socket, endpoints, error);
    if (error) {
        error_code ignored;
        state->socket->close(ignored);
        state->socket.reset();
        return toError(error);
    }
    return SPError();
}

void SocketTCPAsio::connectAsync(const std::string& host, int port, ConnectAsyncCallbackFunctionType callback) {
    connectAsync(host, std::to_string(port), callback);
}

void SocketTCPAsio::connectAsync(const std::string& host, const std::string& service,
                                 ConnectAsyncCallbackFunctionType callback) {
    State* const raw = state.get();
    const WeakSocket owner = self();
    state->closed = false;
    state->resolver.async_resolve(
        host, service, tcp::resolver::address_configured,
        [raw, owner, callback](const error_code& error, const tcp::resolver::results_type& endpoints) {
            if (raw->closed) {
                return;
            }
            // An empty list without an error is reported as host_not_found, so connectFrom always
            // has a first address.
            if (error || endpoints.empty()) {
                callback(owner.lock(), toError(error ? error : boost::asio::error::host_not_found));
                return;
            }
            raw->socket = std::make_unique<tcp::socket>(raw->ioService);
            connectFrom(raw, owner, callback, endpoints, endpoints.begin());
        });
    startIOThread();
}

SPError SocketTCPAsio::write(const SPData& data) {
    requireSocket("write");
    error_code error;
    const std::size_t length = data ? data->getLength() : 0;
    boost::asio::write(*state->socket, boost::asio::buffer(data ? data->getBytes() : nullptr, length), error);
    return error ? toError(error) : SPError();
}

void SocketTCPAsio::writeAsync(const SPData& data, WriteReadAsyncCallbackFunctionType callback) {
    requireSocket("write");
    State* const raw = state.get();
    const WeakSocket owner = self();
    const std::size_t length = data ? data->getLength() : 0;
    // An Asio buffer only points at the bytes, so the handler holds data until the write ends;
    // null data counts as 0 bytes.
    boost::asio::async_write(*state->socket, boost::asio::buffer(data ? data->getBytes() : nullptr, length),
                             [raw, owner, callback, data](const error_code& error, std::size_t) {
                                 if (!raw->closed) {
                                     callback(owner.lock(), data, error ? toError(error) : SPError());
                                 }
                             });
    startIOThread();
}

SPData SocketTCPAsio::read(SPError* errorOut) {
    requireSocket("read");
    error_code error;
    // transfer_at_least(1) ends the wait at the first bytes instead of filling the buffer.
    // received counts the new bytes alone: with 3 left over and 5 received, the first 5 of the 8
    // are answered and 3 stay.
    const std::size_t received =
        boost::asio::read(*state->socket, state->inputBuffer, boost::asio::transfer_at_least(1), error);
    if (error) {
        storeError(errorOut, error);
        return SPData();
    }
    return takeInput(state->inputBuffer, received);
}

SPData SocketTCPAsio::readUntil(const char delimiter, SPError* errorOut) {
    requireSocket("read");
    return readBlockingUntil(*state, delimiter, errorOut);
}

SPData SocketTCPAsio::readUntil(const std::string& delimiter, SPError* errorOut) {
    requireSocket("read");
    return readBlockingUntil(*state, delimiter, errorOut);
}

void SocketTCPAsio::readAsync(WriteReadAsyncCallbackFunctionType callback) {
    requireSocket("read");
    // Reads share inputBuffer, so the next one may start only once this has completed.
    boost::asio::async_read(*state->socket, state->inputBuffer, boost::asio::transfer_at_least(1),
                            readCompletion(state.get(), self(), callback));
    startIOThread();
}

void SocketTCPAsio::readAsyncUntil(const char delimiter, WriteReadAsyncCallbackFunctionType callback) {
    requireSocket("read");
    boost::asio::async_read_until(*state->socket, state->inputBuffer, delimiter,
                                  readCompletion(state.get(), self(), callback));
    startIOThread();
}

void SocketTCPAsio::readAsyncUntil(const std::string& delimiter, WriteReadAsyncCallbackFunctionType callback) {
    requireSocket("read");
    boost::asio::async_read_until(*state->socket, state->inputBuffer, delimiter,
                                  readCompletion(state.get(), self(), callback));
    startIOThread();
}

void SocketTCPAsio::close() {
    closeState(state);
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
