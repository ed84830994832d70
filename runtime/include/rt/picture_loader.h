#pragma once
// A display object that loads a picture from a web address and then shows it as a bitmap child.
//
// Addresses come from outside the game, so the load is strict: http and https only (every
// redirect is checked again by the same rule), a cap on the bytes downloaded and on the decoded
// size, a time limit, and PNG or JPEG data only. The download and the decoding run on worker
// threads; the result reaches the game thread on a later frame and is dropped when the loader is
// gone by then. A failure is only an event (and a reason to read); nothing is shown or logged.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"

namespace rt {

namespace picture_detail {
struct FetchJob;
}

struct PictureLimits {
    std::size_t maxBytes = 1 << 20;            // downloaded body, whatever the server announces
    int maxSide = 1024;                        // decoded width and height
    std::chrono::milliseconds timeout{15000};  // the whole load, redirects included
    std::chrono::milliseconds connectTimeout{5000};
    int maxRedirects = 5;
};

// The limits for loads started from now on (tests shorten the time limit).
const PictureLimits& pictureLimits();
void setPictureLimits(const PictureLimits& limits);

// How loads started from now on introduce themselves to the server (the User-Agent header);
// empty, the default, sends none.
void setPictureUserAgent(std::string userAgent);

// Stands in for the network in tests of the loader's users: answers an address with a picture,
// or nullptr for a failed load. The address rule still applies first, and the answer still
// arrives on a later frame. An empty source restores the network.
using PictureSource = std::function<std::shared_ptr<const Image>(const std::string& address)>;
void setPictureSource(PictureSource source);

class PictureLoader : public Container {
  public:
    // Sent on the loader (not bubbling) when the picture has arrived, or when the load failed.
    static constexpr const char* LOADED = "pictureLoaded";
    static constexpr const char* FAILED = "pictureFailed";

    enum class State { Empty, Loading, Loaded, Failed };

    PictureLoader();
    ~PictureLoader() override;

    // Starts loading; a load in progress is dropped and a picture on show removed. The outcome is
    // always announced on a later frame, never inside this call (a refused address too).
    void load(const std::string& address);
    // Drops a load in progress (no event follows) and goes back to Empty.
    void cancel();

    State state() const { return state_; }
    // The picture once it has arrived (a child of the loader until someone takes it elsewhere).
    const std::shared_ptr<Bitmap>& content() const { return content_; }
    // Why the last load failed, for logs and tests.
    const std::string& failure() const { return failure_; }

    // Blocks the calling thread until the worker side of the current load is over, at most for
    // the given time; true when it is over (or nothing is loading). The result still arrives on
    // the next frame. For tests and tools that drive the loop by hand.
    bool waitForWorker(std::chrono::milliseconds limit) const;

  private:
    void onFrame();
    void stopListeningForFrames();

    State state_ = State::Empty;
    std::shared_ptr<Bitmap> content_;
    std::string failure_;
    std::shared_ptr<picture_detail::FetchJob> job_;
    ListenerKey frameKey_ = ListenerKey::unique();
};

// Decodes PNG or JPEG data (told apart by their signatures) into premultiplied pixels; nullptr
// for anything else, for damaged data and for a picture larger than maxSide on either side,
// which is refused before its pixels are decoded. why, when given, gets the reason.
std::shared_ptr<const Image> decodePicture(const std::string& bytes, int maxSide, std::string* why = nullptr);

}  // namespace rt
