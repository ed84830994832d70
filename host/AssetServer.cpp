#include "host/AssetServer.h"

#include <httplib.h>

#include <chrono>

#include "rt/event.h"

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";

}  // namespace

AssetServer::AssetServer(std::filesystem::path folder) : folder_(std::move(folder)) {}

AssetServer::~AssetServer() {
    stop();
}

bool AssetServer::start() {
    if (running()) return true;
    auto server = std::make_unique<httplib::Server>();
    // Requests are small GETs from this machine; anything slow or large is cut off.
    server->set_read_timeout(2, 0);
    server->set_write_timeout(2, 0);
    server->set_keep_alive_max_count(8);
    server->set_payload_max_length(4096);
    if (!server->set_mount_point("/", folder_.string())) {
        rt::reportError("stand-in host", "cannot serve the folder " + folder_.string());
        return false;
    }
    int port = server->bind_to_any_port(LOOPBACK);
    if (port <= 0) {
        rt::reportError("stand-in host", "cannot open a port on 127.0.0.1");
        return false;
    }
    port_ = port;
    server_ = std::move(server);
    listening_done_ = false;
    thread_ = std::thread([this, server = server_.get()] {
        server->listen_after_bind();
        listening_done_ = true;
    });
    return true;
}

void AssetServer::stop() {
    if (!server_) return;
    // A stop that comes before the thread has begun to listen does nothing, so it is repeated
    // until the listening loop has ended.
    while (!listening_done_) {
        server_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

std::string AssetServer::baseUrl() const {
    return running() ? "http://" + std::string(LOOPBACK) + ":" + std::to_string(port_) + "/" : std::string();
}
