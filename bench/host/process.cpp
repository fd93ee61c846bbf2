/*
 * Starts and ends child programs, captures their output, and runs loopback listeners for the
 * simulators. Both spawn and run_output go through start, which forks and redirects the child's
 * streams to a descriptor they supply. A ServedListener opens its socket before its thread begins;
 * that thread typically runs serve_peers, which hands received bytes to a PeerHandler and writes
 * back its answer. The atomic stop flag ends that loop, and halt joins the thread before closing
 * the socket.
 */
#include "bench/host/process.h"
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

pid_t start(const std::vector<std::string>& argv, int out_fd)
{
    pid_t pid = fork();
    if (pid == 0) {
        // The copies made by dup2 lose close-on-exec, so 1 and 2 survive the exec while the
        // O_CLOEXEC original disappears.
        dup2(out_fd, 1);
        dup2(out_fd, 2);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        std::vector<char*> a;
        for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        // Reached only when exec failed; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    return pid;
}

}  // namespace

Child spawn(const std::vector<std::string>& argv, const std::string& log)
{
    Child c;
    c.log = log;
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || argv.empty()) return c;
    c.pid = start(argv, fd);
    close(fd);
    return c;
}

Child::~Child() { stop(*this); }

bool running(const Child& c)
{
    // A pid of -1 would make waitpid ask about any child of the bench.
    if (c.pid <= 0) return false;
    int st;
    return waitpid(c.pid, &st, WNOHANG) == 0;
}

void stop(Child& c, int grace_ms)
{
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    int st;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
    // Zero means still running, so the loop also ends when waitpid reports an error.
    while (waitpid(c.pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &st, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Makes a second stop, such as the one from the destructor, return at once.
    c.pid = -1;
}

std::string run_output(const std::vector<std::string>& argv, int timeout_ms)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    pid_t pid = start(argv, fds[1]);
    // While the parent held this write end, read would never report end of file.
    close(fds[1]);
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // A blocking read on a quiet child would keep the loop from reaching its deadline check.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    bool done = false;
    while (!done) {
        char buf[512];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            out.append(buf, (size_t)n);
            continue;
        }
        if (n == 0) done = true;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // Partial output is dropped, so a timeout yields the empty string.
            out.clear();
            done = true;
        }
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(fds[0]);
    int st;
    waitpid(pid, &st, 0);
    return out;
}

int free_port()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    // With sin_port left at 0 the kernel picks the port, and getsockname tells which.
    if (bind(fd, (sockaddr*)&a, sizeof a) == 0 && getsockname(fd, (sockaddr*)&a, &len) == 0) port = ntohs(a.sin_port);
    close(fd);
    return port;
}

int listen_loopback(int port, int* bound)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    socklen_t len = sizeof a;
    if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, 4) != 0 || getsockname(fd, (sockaddr*)&a, &len) != 0) {
        close(fd);
        return -1;
    }
    *bound = ntohs(a.sin_port);
    return fd;
}

bool ServedListener::start(int want_port, std::function<void()> serve)
{
    // Set before the thread exists, so its first elapsed_ns already has a valid origin.
    start_ns = steady_ns();
    fd = listen_loopback(want_port, &port);
    if (fd < 0) return false;
    thread = std::thread(std::move(serve));
    return true;
}

void serve_peers(ServedListener& line, const PeerHandler& peer)
{
    int conn = -1;
    while (!line.stop) {
        // While a peer is connected the listener is not polled, so the next caller waits in the
        // backlog. The 20 ms timeout bounds how long a set stop flag goes unnoticed in poll.
        pollfd p{conn >= 0 ? conn : line.fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        if (conn < 0) {
            conn = accept4(line.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            if (peer.admit && !peer.admit()) {
                close(conn);
                conn = -1;
                continue;
            }
            int one = 1;
            setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            continue;
        }
        char buf[512];
        ssize_t n = read(conn, buf, sizeof buf);
        bool hang_up = n <= 0;   // the peer hung up: wait for the next one
        if (!hang_up) {
            // Even when the handler asks to hang up, its answer is written before the close below.
            std::string answer = peer.bytes(buf, (size_t)n, &hang_up);
            if (!answer.empty()) {
                ssize_t w = write(conn, answer.data(), answer.size());
                (void)w;
            }
        }
        if (hang_up) {
            close(conn);
            conn = -1;
        }
    }
    if (conn >= 0) close(conn);
}

void ServedListener::halt()
{
    stop = true;
    // The loop still polls fd until it ends, so the join must precede the close. The joinable test
    // covers a repeated call and a start that failed.
    if (thread.joinable()) thread.join();
    if (fd >= 0) close(fd);
    fd = -1;
}

int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool wait_listening(int port, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)port);
        // The probe is a real connection, closed straight away, so the listener sees a peer come
        // and go.
        bool ok = connect(fd, (sockaddr*)&a, sizeof a) == 0;
        close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace bench
