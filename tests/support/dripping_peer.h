// A stand-in for a running program that never answers: it listens on a
// socket file, takes every connection and sends each one byte every
// interval, never a line end, until it is destroyed. A client that bounds
// each read but not the whole exchange waits for it for ever.
#pragma once

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_peer {

class DrippingPeer {
public:
    // path: the socket file; interval: milliseconds between two bytes.
    explicit DrippingPeer(const QByteArray& path, int intervalMs = 100) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
        ::unlink(path.constData());
        listening_ =
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 8) == 0;
        path_ = path;
        thread_ = std::thread([this, intervalMs] { run(intervalMs); });
    }
    ~DrippingPeer() {
        stop_ = true;
        thread_.join();
        for (int fd : peers_) ::close(fd);
        ::close(listener_);
        ::unlink(path_.constData());
    }
    bool listening() const { return listening_; }
    // Connections taken so far.
    int taken() const { return taken_; }
    // Bytes sent so far, to all of them.
    int dripped() const { return dripped_; }

private:
    void run(int intervalMs) {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, intervalMs) > 0) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd >= 0) {
                    peers_.push_back(fd);
                    ++taken_;
                }
            }
            for (int fd : peers_)
                if (::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++dripped_;
        }
    }
    int listener_ = -1;
    bool listening_ = false;
    QByteArray path_;
    std::vector<int> peers_;  // touched by the thread only, until it is joined
    std::atomic<bool> stop_{false};
    std::atomic<int> taken_{0};
    std::atomic<int> dripped_{0};
    std::thread thread_;
};

}  // namespace testing_peer
