// A serial line that only talks: a loopback TCP listener that a DOSBox
// nullmodem port dials, and once it is connected a counting byte stream
// (byte i is i mod 256) at a steady rate, as a GPS receiver or a TNC would
// send to a program on the PC.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

class LineFeed {
public:
    explicit LineFeed(int bytes_per_s);
    ~LineFeed();
    LineFeed(const LineFeed&) = delete;
    LineFeed& operator=(const LineFeed&) = delete;

    int port() const { return port_; }   // 0 when no listener could be opened
    uint64_t sent() const { return sent_; }
    void stop();

private:
    void run();
    int rate_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sent_{0};
    std::thread thread_;
};

}  // namespace bench
