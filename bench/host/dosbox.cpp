/*
 * Runs one DOSBox process per call and carries files into and out of its scenario folder. A caller
 * makes the folder, puts programs in it, and passes it to run_dosbox, which writes the config
 * there, forks, and polls until the child ends or the deadline passes. Config, log and DOS output
 * share that folder, so two runs at the same time need separate folders.
 */
#include "bench/host/dosbox.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string read_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string nullmodem_line(int com, int port)
{
    return "serial" + std::to_string(com) + "=nullmodem server:127.0.0.1 port:" + std::to_string(port) + " transparent:1";
}

std::string make_scenario_dir(const std::string& name)
{
    static int counter = 0;
    // The process id separates parallel test processes and the counter separates calls within one.
    // An earlier process may have had the same id, so a leftover folder is removed first.
    fs::path p = fs::temp_directory_path() /
                 ("sintrova-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void put_file(const std::string& folder, const std::string& src, const std::string& dosname)
{
    fs::copy_file(src, fs::path(folder) / dosname, fs::copy_options::overwrite_existing);
}

void copy_results(const std::string& folder, const std::string& dir)
{
    if (dir.empty()) return;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".COM") == 0) continue;
        fs::copy_file(e.path(), fs::path(dir) / name, fs::copy_options::overwrite_existing);
    }
}

std::string dos_bin_dir()
{
    // The environment variable wins over the path compiled in, and the relative path is the last
    // resort.
    const char* d = std::getenv("SINTROVA_DOS_BIN");
#ifdef SINTROVA_DOS_BIN_DEFAULT
    if (!d) d = SINTROVA_DOS_BIN_DEFAULT;
#endif
    return d ? d : "build/dos";
}

DosboxResult run_dosbox(const DosboxRun& run)
{
    fs::create_directories(run.folder);
    std::string conf = run.folder + "/dosbox.conf";
    std::ostringstream c;
    c << "[sdl]\noutput=surface\n"
      << "[dosbox]\nmachine=" << run.machine << "\nmemsize=16\n"
      << "[mixer]\nnosound=true\n"
      << "[cpu]\ncore=normal\ncputype=" << run.cputype << "\ncycles=" << run.cycles << "\n";
    for (const auto& l : run.config) c << l << "\n";
    c << "[autoexec]\nmount c \"" << run.folder << "\"\nc:\n";
    for (const auto& l : run.autoexec) c << l << "\n";
    c << "exit\n";
    write_text(conf, c.str());

    std::string logpath = run.folder + "/dosbox.log";
    DosboxResult res;
    pid_t pid = fork();
    if (pid == 0) {
        if (run.display.empty()) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        } else {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", run.display.c_str(), 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Keep DOSBox's own config and captures out of the user's home.
        setenv("HOME", run.folder.c_str(), 1);
        FILE* out = freopen(logpath.c_str(), "w", stdout);
        (void)out;
        dup2(fileno(stdout), fileno(stderr));
        // A process group of its own lets the timeout below kill DOSBox together with whatever it
        // started, without hitting the test process.
        setpgid(0, 0);
        execlp("dosbox", "dosbox", "-conf", conf.c_str(), "-noconsole", (char*)nullptr);
        // Reached only when execlp fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, and 127 becomes the exit code.
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_s);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The group may not exist yet if the child has not reached setpgid, so the child is
            // also killed by its own id. The blocking waitpid then reaps it.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            res.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout or death by a signal exit_code keeps its initial -1.
    if (!res.timed_out && WIFEXITED(status)) res.exit_code = WEXITSTATUS(status);
    res.log = read_text(logpath);
    return res;
}

}  // namespace bench
