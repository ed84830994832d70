// Downloading pictures on worker threads with libcurl.
#include "picture_fetch.h"

#include <curl/curl.h>

#include <deque>
#include <thread>
#include <vector>

#include "rt/browser.h"

namespace rt::picture_detail {

namespace {

// At most this many pictures download or decode at once; a fifth job waits in the queue until a
// worker is free.
constexpr int WORKER_COUNT = 4;
using SteadyTime = std::chrono::steady_clock::time_point;

// A few threads take jobs first in, first out. At exit the queue is dropped, running transfers
// are told to stop, and the threads are joined.
class Workers {
  public:
    Workers() {
        // Done once, before any thread exists, because curl's global setup must not race with
        // transfers on other threads.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        for (int i = 0; i < WORKER_COUNT; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Set under the lock, so a worker that has just found nothing to do cannot fall asleep
            // between this change and the notify and leave the join hanging.
            stopping_ = true;
            for (auto& job : queue_) job->cancelled = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void push(std::shared_ptr<FetchJob> job) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    bool stopping() const { return stopping_.load(); }

  private:
    void run() {
        for (;;) {
            std::shared_ptr<FetchJob> job;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
                // Tested before the queue is looked at, so stopping wins over jobs that still
                // wait.
                if (stopping_) return;
                // The lock covers only the taking of a job. Downloading and decoding run without
                // it, so other workers and push are not held up.
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // A job cancelled while it was queued ends here without touching the network.
            if (job->cancelled) {
                job->finish(nullptr, "cancelled");
                continue;
            }
            std::string body, why;
            if (!download(*job, body, why)) {
                job->finish(nullptr, why);
                continue;
            }
            // Decoding also happens on the worker, so the frame loop never pays for it. If it
            // yields no picture, why carries the reason into finish.
            auto image = decodePicture(body, job->limits.maxSide, &why);
            job->finish(std::move(image), why);
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<FetchJob>> queue_;
    // Atomic because onProgress reads it through stopping() without taking the lock.
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

Workers& workers() {
    static Workers pool;
    return pool;
}

// Handed to both curl callbacks as their user pointer. It lives on download's stack for one hop,
// which is enough because curl_easy_perform returns only when the transfer is over.
struct Transfer {
    const FetchJob* job;
    std::string* body;
    bool tooLarge = false;
};

// Tested before appending, so body never grows past maxBytes. With a limit of 1000 and 900 bytes
// held, a chunk of 100 is taken and a chunk of 200 is refused. The flag lets download tell this
// refusal from other write errors.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The size option trusts the announced length; a body without one is counted here.
    if (t->body->size() + n > t->job->limits.maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    return n;
}

// A nonzero result makes curl abort the transfer. Curl keeps calling this even while no data
// arrives, so a cancel also ends a stalled download.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->job->cancelled || workers().stopping() ? 1 : 0;
}

// Never returns 0, which curl would take as no time limit at all. With 250 ms left it gives 250;
// with the deadline already 40 ms past it gives 1, so the transfer times out almost at once.
long remainingMs(SteadyTime deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 1 ? 1 : static_cast<long>(left.count());
}

struct Handle {
    CURL* curl = curl_easy_init();
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

}  // namespace

// The reason is kept only when there is no picture, so callers may pass why along unconditionally.
// All three fields change under one lock, so a reader that sees done also sees the matching
// result.
void FetchJob::finish(std::shared_ptr<const Image> picture, std::string why) {
    {
        std::lock_guard<std::mutex> hold(lock);
        image = std::move(picture);
        failure = image ? std::string() : std::move(why);
        done = true;
    }
    doneSignal.notify_all();
}

bool FetchJob::isDone() {
    std::lock_guard<std::mutex> hold(lock);
    return done;
}

// The predicate handles a job that finished before the wait began as well as spurious wakeups.
// False means the limit ran out first.
bool FetchJob::waitDone(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> hold(lock);
    return doneSignal.wait_for(hold, limit, [this] { return done; });
}

void startFetch(const std::shared_ptr<FetchJob>& job) {
    workers().push(job);
}

bool download(const FetchJob& job, std::string& body, std::string& why) {
    // One deadline serves all hops: with a timeout of 10 s and 4 s spent on the first address, the
    // redirect target gets about 6 s.
    const SteadyTime deadline = std::chrono::steady_clock::now() + job.limits.timeout;
    std::string address = job.address;
    // The first request is not a redirect, hence <=. With maxRedirects 3 up to four requests are
    // made; with 0 a single one, and a redirect answer then ends in "too many redirects".
    for (int hop = 0; hop <= job.limits.maxRedirects; ++hop) {
        if (!isWebAddress(address)) {
            why = hop == 0 ? "not a web address" : "redirected to an address that is not a web address";
            return false;
        }
        Handle h;
        if (!h.curl) {
            why = "no transfer handle";
            return false;
        }
        // Drops the text of a redirect page, which would otherwise precede the picture and count
        // against maxBytes.
        body.clear();
        Transfer t{&job, &body};
        CURL* c = h.curl;
        curl_easy_setopt(c, CURLOPT_URL, address.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for timeouts, which does not work in a process with
        // several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, remainingMs(deadline));
        curl_easy_setopt(
            c, CURLOPT_CONNECTTIMEOUT_MS,
            std::min(remainingMs(deadline), static_cast<long>(job.limits.connectTimeout.count())));
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        // Curl leaves the progress callback uncalled unless this is switched off, and cancelling
        // would then have no effect on a running transfer.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        if (!job.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, job.userAgent.c_str());
        const CURLcode result = curl_easy_perform(c);
        // Comes before the general check, since a refusal by onBody reaches us as a plain write
        // error.
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            why = "larger than " + std::to_string(job.limits.maxBytes) + " bytes";
            return false;
        }
        if (result != CURLE_OK) {
            why = job.cancelled ? "cancelled" : curl_easy_strerror(result);
            return false;
        }
        // Curl counts any complete HTTP answer as a success, a 404 included, so the status has to
        // be looked at separately.
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) {
            char* next = nullptr;
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
            if (next == nullptr) {
                why = "a redirect without a usable address";
                return false;
            }
            // The text belongs to the handle, which is destroyed at the end of this pass, so it is
            // copied into address first.
            address = next;
            continue;
        }
        if (status != 200) {
            why = "the server answered " + std::to_string(status);
            return false;
        }
        return true;
    }
    why = "too many redirects";
    return false;
}

}  // namespace rt::picture_detail
