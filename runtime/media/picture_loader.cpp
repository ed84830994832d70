/*
 * Drives one picture from address to displayed bitmap on the game side. A load creates a job,
 * which a worker, a substitute source or an immediate refusal finishes; a frame listener polls it
 * and then shows the bitmap or records the failure, and dispatches the matching event. Limits,
 * user agent and source are process-wide settings without a lock, read when a load starts, so
 * later changes do not affect a job already made.
 */
#include "rt/picture_loader.h"

#include "picture_fetch.h"
#include "rt/browser.h"

namespace rt {

namespace {
PictureLimits& limitsInForce() {
    static PictureLimits limits;
    return limits;
}
std::string& userAgentInForce() {
    static std::string agent;
    return agent;
}
PictureSource& sourceInForce() {
    static PictureSource source;
    return source;
}
}  // namespace

const PictureLimits& pictureLimits() {
    return limitsInForce();
}
void setPictureLimits(const PictureLimits& limits) {
    limitsInForce() = limits;
}
void setPictureUserAgent(std::string userAgent) {
    userAgentInForce() = std::move(userAgent);
}
void setPictureSource(PictureSource source) {
    sourceInForce() = std::move(source);
}

PictureLoader::PictureLoader() = default;

PictureLoader::~PictureLoader() {
    cancel();
}

// The earlier job and bitmap go first, so a reload never shows the old picture while the new one
// is loading or after it fails.
void PictureLoader::load(const std::string& address) {
    cancel();
    if (content_) {
        removeChild(content_.get());
        content_.reset();
    }
    failure_.clear();
    state_ = State::Loading;
    job_ = std::make_shared<picture_detail::FetchJob>(address, pictureLimits(), userAgentInForce());
    if (!isWebAddress(address)) {
        job_->finish(nullptr, "not a web address");  // still announced on a later frame
    } else if (auto& source = sourceInForce()) {
        auto image = source(address);
        job_->finish(image, "the stand-in source has no picture there");
    } else {
        picture_detail::startFetch(job_);
    }
    // The worker cannot call into the game; each frame looks whether the job is done.
    addListener(events::ENTER_FRAME, frameKey_, [this](Event&) { onFrame(); });
}

// Dropping job_ is enough to forget the result, as the worker holds its own reference. A picture
// already loaded stays, and its state with it.
void PictureLoader::cancel() {
    if (job_) {
        job_->cancelled = true;  // the worker stops the transfer and nobody reads the result
        job_.reset();
    }
    stopListeningForFrames();
    if (state_ == State::Loading) state_ = State::Empty;
}

// True also when there is no job. It does not change the state: that happens in onFrame, on the
// next frame.
bool PictureLoader::waitForWorker(std::chrono::milliseconds limit) const {
    auto job = job_;
    return !job || job->waitDone(limit);
}

void PictureLoader::stopListeningForFrames() {
    removeListener(events::ENTER_FRAME, frameKey_);
}

void PictureLoader::onFrame() {
    // The local reference keeps the job alive after job_ is reset below.
    auto job = job_;
    if (!job || !job->isDone()) return;
    stopListeningForFrames();
    job_.reset();
    std::shared_ptr<const Image> image;
    {
        std::lock_guard<std::mutex> hold(job->lock);
        image = job->image;
        failure_ = job->failure;
    }
    if (image) {
        content_ = make<Bitmap>(std::move(image), true);
        addChild(content_);
        state_ = State::Loaded;
        // Dispatched last, with state and job already settled, so a listener may start another
        // load from here.
        dispatch(LOADED);
    } else {
        state_ = State::Failed;
        dispatch(FAILED);
    }
}

}  // namespace rt
