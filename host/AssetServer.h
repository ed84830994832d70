#pragma once
// A small HTTP server for the host's pictures (the app wall's icons, the link logo), so the game
// loads them by address as it would from a real host. It listens on 127.0.0.1 only, on a free
// port, serves the files of one folder to GET requests, and runs on a thread of its own that
// never calls into the game.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class AssetServer {
  public:
    explicit AssetServer(std::filesystem::path folder);
    ~AssetServer();
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    // Binds and starts serving; false (reported) when the folder or the socket is not usable.
    bool start();
    void stop();
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/", or empty while not running.
    std::string baseUrl() const;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listening_done_{true};
    int port_ = 0;
};
