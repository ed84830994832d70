#pragma once
// The worker side of picture loading: a job that one worker thread downloads and decodes, and
// that the game thread reads once it is done. Only `cancelled` is touched by both sides without
// the lock.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "rt/picture_loader.h"

namespace rt::picture_detail {

struct FetchJob {
    FetchJob(std::string from, PictureLimits within, std::string agent)
        : address(std::move(from)), limits(within), userAgent(std::move(agent)) {}

    const std::string address;
    const PictureLimits limits;
    const std::string userAgent;  // empty: none is sent
    std::atomic<bool> cancelled{false};

    // Set once by the worker, under the lock.
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    std::shared_ptr<const Image> image;
    std::string failure;

    void finish(std::shared_ptr<const Image> picture, std::string why);
    bool isDone();
    bool waitDone(std::chrono::milliseconds limit);
};

// Queues the job on the worker threads (started at first use, stopped at exit).
void startFetch(const std::shared_ptr<FetchJob>& job);

// Downloads the address under the job's limits, following redirects by hand so that each new
// address is checked again. False on failure, with the reason in why.
bool download(const FetchJob& job, std::string& body, std::string& why);

}  // namespace rt::picture_detail
