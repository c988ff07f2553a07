#pragma once
// A test HTTP server on 127.0.0.1 at a port the system picks, started and stopped by the test.
// Handlers run on the server's threads: the state they share with the test is guarded here.
#include <httplib.h>

#include <string>
#include <thread>

class LoopbackServer {
  public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Http() { return server_; }
    // Binds a free port (or the one given) and serves on a thread; the port is known when
    // this returns (0: the given port could not be had).
    int Start(int port = 0) {
        if (port == 0)
            port_ = server_.bind_to_any_port("127.0.0.1");
        else
            port_ = server_.bind_to_port("127.0.0.1", port) ? port : 0;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
        return port_;
    }
    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
