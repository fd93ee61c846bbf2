/*
 * Sends one loopback client a paced byte stream from a background thread. The constructor opens
 * the listener and starts run, which takes a single connection and then sends what the clock says
 * is due. Both stop and the destructor set the flag, join the thread and only then close the
 * listening socket it polls.
 */
#include "bench/host/linefeed.h"
#include "bench/host/process.h"
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace bench {

LineFeed::LineFeed(int bytes_per_s) : rate_(bytes_per_s)
{
    listen_fd_ = listen_loopback(0, &port_);
    if (listen_fd_ < 0) return;
    thread_ = std::thread([this] { run(); });
}

LineFeed::~LineFeed() { stop(); }

void LineFeed::stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) close(listen_fd_);
    listen_fd_ = -1;
}

void LineFeed::run()
{
    int conn = -1;
    while (!stop_ && conn < 0) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) conn = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (conn < 0) return;
    int one = 1;
    setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    std::vector<uint8_t> chunk;
    while (!stop_) {
        // What is due by now, sent in the small pieces a line delivers.
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Counted from t0, so a late wake-up is caught up: at 960 bytes/s, 0.5 s gives 480, and
        // with n at 470 bytes 470 to 479 go out.
        const uint64_t due = (uint64_t)(s * rate_);
        chunk.clear();
        for (uint64_t i = n; i < due; ++i) chunk.push_back((uint8_t)i);
        if (!chunk.empty()) {
            ssize_t w = send(conn, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // A partial send advances n only by what was taken; the rest is rebuilt next round.
            if (w > 0) n += (uint64_t)w;
            else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
            sent_ = n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(conn);
}

}  // namespace bench
