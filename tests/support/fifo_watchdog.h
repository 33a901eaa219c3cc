// For tests that hand a named pipe to code that must never wait on it: if the
// test is still running after a while, the watchdog opens the pipe for writing
// and closes it again, so a reader stuck in open() or read() sees the end of
// the file and the test fails (released() is true) instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path, std::chrono::seconds patience = std::chrono::seconds(10))
        : path_(std::move(path)), patience_(patience), thread_([this] { watch(); }) {}
    ~FifoWatchdog() {
        done_ = true;
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    // True when a reader was found waiting on the pipe and had to be let go.
    bool released() const { return released_; }

private:
    void watch() {
        const auto deadline = std::chrono::steady_clock::now() + patience_;
        while (!done_) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Opening for writing without blocking succeeds only while a reader has the pipe open.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::string path_;
    std::chrono::seconds patience_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};
