// Remote pictures against a real HTTP server on the loopback address: what loads, what is
// refused (schemes, redirects, sizes, time, content), and that results reach the game thread
// only on a later frame.
#include "rt/picture_loader.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "rt/loop.h"

namespace {

using namespace std::chrono_literals;

// Cairo may call this several times for one picture, so each piece is added at the end of the
// string that closure points to. The string must outlive the write call.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An opaque PNG of one colour.
std::string pngOf(int w, int h, std::uint32_t rgb) {
    // RGB24 holds no alpha, so the decoded pixels should come back with 0xff as their top byte,
    // which PixelsArriveAsDecoded relies on.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    // Cairo takes channels from 0 to 1. 0x3366cc becomes 0.2, 0.4, 0.8, and these go back to
    // exactly 0x33, 0x66, 0xcc in 8 bits, so a test can compare pixels for equality.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(s, appendTo, &out);
    cairo_surface_destroy(s);
    return out;
}

// A grey JPEG.
std::string jpegOf(int w, int h) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // own errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and may replace it as the data grows, so buffer and size
    // are to be read only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One row of 128 in all three channels serves for every scanline; jpeg_write_scanlines moves
    // next_scanline on, which ends the loop.
    std::vector<unsigned char> row(std::size_t(w) * 3, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress leaves the memory buffer to the caller, so the bytes are copied out
    // before it is freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// Serves the test's answers on 127.0.0.1 at a free port. "/slow" holds its answer until the
// test ends (or 10 s pass), so that the loader's time limit is what ends the request.
class LoopbackServer {
  public:
    // All routes and the pre-routing handler are registered before the server thread starts, so no
    // request can meet a half-filled table.
    LoopbackServer() {
        const std::string png = pngOf(4, 3, 0x3366cc);
        serve("/good.png", png, "image/png");
        serve("/good.jpg", jpegOf(5, 2), "image/jpeg");
        serve("/wrong-type.png", png, "text/plain");  // the data decides, not the label
        // One pixel wider than the 1024 x 1024 picture that must load, so the two together pin the
        // side limit from both sides.
        serve("/too-wide.png", pngOf(1025, 1, 0), "image/png");
        serve("/square-limit.png", pngOf(1024, 1024, 0xffffff), "image/png");
        serve("/page.html", "<html><body>hello</body></html>", "text/html");
        serve("/svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml");
        std::string cut = jpegOf(64, 64);
        // The first half keeps the JPEG's opening bytes, so it is still recognised as a JPEG and
        // fails only once its data runs out.
        serve("/cut.jpg", cut.substr(0, cut.size() / 2), "image/jpeg");
        std::string damaged = png;
        // A PNG's signature (8 bytes) and header chunk (25) take 33 bytes. Cutting at 40 leaves
        // type and size readable and stops inside the next chunk's length and type, before any
        // pixel data.
        damaged.resize(40);
        serve("/cut.png", damaged, "image/png");
        // Over the limit, announced by its length and, below, without one.
        std::string big = png + std::string((1 << 20) + 1 - png.size(), '\0');
        // 1048577 bytes, one past 1 MiB. It begins with the whole of a good PNG, so its size is
        // the reason to refuse it.
        serve("/big.png", big, "image/png");
        server_.Get("/big-chunked.png", [big](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/png", [big](std::size_t offset, httplib::DataSink& sink) {
                // Pieces of 64 KiB: sixteen of them cover 1048576 bytes, and the seventeenth
                // carries the last byte and calls done().
                const std::size_t n = std::min<std::size_t>(64 * 1024, big.size() - offset);
                sink.write(big.data() + offset, n);
                if (offset + n >= big.size()) sink.done();
                return true;
            });
        });
        redirect("/to-good", "/good.png");
        redirect("/to-file", "file:///etc/hostname");
        redirect("/to-ftp", "ftp://127.0.0.1/good.png");
        redirect("/to-data", "data:image/png;base64,iVBORw0KGgo=");
        redirect("/loop", "/loop");
        // The wait gives up lock_ while it sleeps, so other requests can still be noted and
        // paths() read. If released_ is already set, the answer goes out at once.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> hold(lock_);
            release_.wait_for(hold, 10s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // Noted before routing: a logger runs only after the answer is sent, so the loader could
        // already be done and the test look before the request is written down.
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> hold(lock_);
            paths_.push_back(req.path);
            agents_.push_back(req.get_header_value("User-Agent"));
            // Unhandled passes the request on to the routes above; this handler only takes notes.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Binding here, before the thread starts, makes the port known to url() as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A server stopped before its loop runs would never stop, so wait for the loop.
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (!server_.is_running() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            // Set under the lock so that a "/slow" handler cannot check the flag, miss the
            // notification and then sleep on. The lock is let go before the join, because a woken
            // handler needs it to finish.
            std::lock_guard<std::mutex> hold(lock_);
            released_ = true;
        }
        release_.notify_all();
        // Stopping comes after the release: the server thread ends only when its running handlers
        // have, and a held "/slow" would keep the join waiting for up to 10 s.
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, since server threads may still be adding to the list.
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> hold(lock_);
        return paths_;
    }
    std::vector<std::string> agents() {
        std::lock_guard<std::mutex> hold(lock_);
        return agents_;
    }

  private:
    void serve(const std::string& path, std::string body, std::string type) {
        // The handler runs long after serve() has returned, so it keeps its own copies of body and
        // type.
        server_.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type.c_str());
        });
    }
    void redirect(const std::string& path, std::string to) {
        server_.Get(path, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards released_, paths_ and agents_, which server threads and the test thread share.
    std::mutex lock_;
    std::condition_variable release_;
    bool released_ = false;
    std::vector<std::string> paths_;
    std::vector<std::string> agents_;
};

// Each test gets a new fixture, and with it a new server, so the noted paths and agents are that
// test's alone.
class PictureLoaderTest : public ::testing::Test {
  protected:
    PictureLoaderTest() {
        // A proxy set in the environment must not stand between the loader and the test server.
        ::setenv("no_proxy", "127.0.0.1", 1);
        rt::PictureLimits limits;
        // Far below the 10 s for which "/slow" holds its answer; the other limits keep their
        // defaults.
        limits.timeout = 300ms;
        rt::setPictureLimits(limits);
    }
    // The limits are not tied to one loader, so they are put back for the tests that follow.
    ~PictureLoaderTest() override { rt::setPictureLimits({}); }

    struct Heard {
        int loaded = 0, failed = 0;
    };
    // The listeners keep a reference to heard, so it must outlive the loader; the tests declare it
    // first.
    std::shared_ptr<rt::PictureLoader> loader(Heard& heard) {
        auto l = rt::make<rt::PictureLoader>();
        l->on(rt::PictureLoader::LOADED, [&heard](rt::Event&) { ++heard.loaded; });
        l->on(rt::PictureLoader::FAILED, [&heard](rt::Event&) { ++heard.failed; });
        return l;
    }
    // Waits for the worker, then lets one frame pass so the result arrives.
    void settle(rt::PictureLoader& l) {
        // A failed ASSERT here leaves settle() only, and the calling test goes on.
        ASSERT_TRUE(l.waitForWorker(10s));
        loop.advance(10);
    }

    LoopbackServer server;
    rt::Loop loop{std::make_shared<rt::ManualClock>(), 100};
};

struct Case {
    const char* path;
    bool loads;
    int width, height;
    const char* why = "";  // part of the failure reason
};

TEST_F(PictureLoaderTest, WhatLoadsAndWhatIsRefused) {
    const Case cases[] = {
        {"/good.png", true, 4, 3},
        {"/good.jpg", true, 5, 2},
        {"/wrong-type.png", true, 4, 3},
        {"/to-good", true, 4, 3},
        {"/square-limit.png", true, 1024, 1024},
        {"/too-wide.png", false, 0, 0, "1025 x 1"},
        {"/page.html", false, 0, 0, "not a PNG or JPEG"},
        {"/svg", false, 0, 0},
        {"/cut.jpg", false, 0, 0},
        {"/cut.png", false, 0, 0},
        {"/big.png", false, 0, 0, "larger than"},
        {"/big-chunked.png", false, 0, 0, "larger than"},
        {"/to-file", false, 0, 0, "redirected"},
        {"/to-ftp", false, 0, 0, "redirected"},
        {"/to-data", false, 0, 0, "redirected"},
        {"/loop", false, 0, 0, "too many redirects"},
        {"/missing", false, 0, 0, "answered 404"},
        {"/slow", false, 0, 0, "Timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Heard heard;
        auto l = loader(heard);
        l->load(server.url(c.path));
        settle(*l);
        // Both counts are checked, so a loader that announces twice, or announces both outcomes,
        // fails its row.
        EXPECT_EQ(heard.loaded, c.loads ? 1 : 0);
        EXPECT_EQ(heard.failed, c.loads ? 0 : 1);
        if (c.loads) {
            // An ASSERT, because the lines below use content(); it ends the whole test, including
            // the rows still to come.
            ASSERT_EQ(l->state(), rt::PictureLoader::State::Loaded);
            ASSERT_TRUE(l->content());
            EXPECT_EQ(l->content()->parent(), l.get());
            EXPECT_EQ(l->content()->image()->width, c.width);
            EXPECT_EQ(l->content()->image()->height, c.height);
        } else {
            EXPECT_EQ(l->state(), rt::PictureLoader::State::Failed);
            EXPECT_FALSE(l->content());
            EXPECT_EQ(l->numChildren(), 0u);
            EXPECT_FALSE(l->failure().empty());
            EXPECT_NE(l->failure().find(c.why), std::string::npos) << l->failure();
        }
    }
}

TEST_F(PictureLoaderTest, LoadsIntroduceThemselvesAsTheProgramSays) {
    Heard heard;
    auto l = loader(heard);
    l->load(server.url("/good.png"));
    settle(*l);
    rt::setPictureUserAgent("toy-loader/2");
    l->load(server.url("/good.png"));
    settle(*l);
    // The agent is set outside the loader and the fixture's destructor resets only the limits, so
    // the test puts it back itself.
    rt::setPictureUserAgent("");
    EXPECT_EQ(heard.loaded, 2);
    EXPECT_EQ(server.agents(), (std::vector<std::string>{"", "toy-loader/2"}));
}

TEST_F(PictureLoaderTest, PixelsArriveAsDecoded) {
    Heard heard;
    auto l = loader(heard);
    l->load(server.url("/good.png"));
    settle(*l);
    ASSERT_EQ(heard.loaded, 1);
    EXPECT_EQ(l->content()->image()->at(2, 1), 0xff3366ccu);
}

TEST_F(PictureLoaderTest, AddressesThatAreNotWebAddressesAreNeverRequested) {
    const std::string other = server.url("/good.png");
    for (const std::string& address :
         {std::string("file:///etc/hostname"), std::string("/etc/hostname"),
          std::string("data:image/png;base64,AA"), std::string("ftp://127.0.0.1/good.png"),
          std::string("javascript:alert(1)"), std::string(""), other + " x",
          std::string("http://") + std::string(2100, 'a')}) {
        SCOPED_TRACE(address);
        Heard heard;
        auto l = loader(heard);
        l->load(address);
        EXPECT_EQ(heard.failed, 0) << "announced inside load()";
        settle(*l);
        EXPECT_EQ(heard.failed, 1);
        EXPECT_EQ(l->state(), rt::PictureLoader::State::Failed);
    }
    // Requests are noted before routing, so even one for an unknown path would show here.
    EXPECT_TRUE(server.paths().empty());
}

TEST_F(PictureLoaderTest, ResultComesOnALaterFrameOnly) {
    Heard heard;
    auto l = loader(heard);
    l->load(server.url("/good.png"));
    // The worker has finished but no frame has passed, so the loader must still say Loading.
    ASSERT_TRUE(l->waitForWorker(10s));
    EXPECT_EQ(heard.loaded, 0);
    EXPECT_EQ(l->state(), rt::PictureLoader::State::Loading);
    loop.advance(10);
    EXPECT_EQ(heard.loaded, 1);
    loop.advance(100);
    EXPECT_EQ(heard.loaded, 1);
}

TEST_F(PictureLoaderTest, ANewLoadReplacesThePictureAndDropsTheOldLoad) {
    Heard heard;
    auto l = loader(heard);
    l->load(server.url("/good.png"));
    settle(*l);
    ASSERT_EQ(heard.loaded, 1);

    l->load(server.url("/slow"));  // dropped by the next load
    // The old picture goes inside load() itself, before any frame passes.
    EXPECT_EQ(l->numChildren(), 0u);
    EXPECT_FALSE(l->content());
    l->load(server.url("/good.jpg"));
    settle(*l);
    EXPECT_EQ(heard.loaded, 2);
    EXPECT_EQ(heard.failed, 0);
    // 5 is the JPEG's width; the replaced PNG was 4 wide.
    EXPECT_EQ(l->content()->image()->width, 5);
}

TEST_F(PictureLoaderTest, CancelledOrDestroyedLoadersHearNothing) {
    Heard heard;
    auto kept = loader(heard);
    kept->load(server.url("/slow"));
    kept->cancel();
    EXPECT_EQ(kept->state(), rt::PictureLoader::State::Empty);

    Heard goneHeard;
    auto gone = loader(goneHeard);
    gone->load(server.url("/good.png"));
    gone.reset();  // its worker result has nobody to go to

    // Shares heard with the cancelled loader, so a total of one shows that the cancelled load
    // added nothing.
    auto witness = loader(heard);
    witness->load(server.url("/good.png"));
    settle(*witness);
    loop.advance(500);
    EXPECT_EQ(heard.loaded, 1);  // the witness only
    EXPECT_EQ(heard.failed, 0);
    EXPECT_EQ(goneHeard.loaded + goneHeard.failed, 0);
}

TEST(DecodePicture, RefusesLargeHeadersBeforeDecoding) {
    std::string why;
    // A header claiming 100000 x 100000 with no pixel data behind it.
    std::string png = pngOf(1, 1, 0);
    // The length is given because the first byte is zero. The bytes are big-endian: 0x000186a0 is
    // 65536 + 34464 = 100000.
    const std::string side("\x00\x01\x86\xa0", 4);
    // Width starts at byte 16, after the signature (8), the chunk's length (4) and its type (4);
    // height follows at 20. The chunk's checksum is left as it was.
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    EXPECT_EQ(rt::decodePicture(png, 1024, &why), nullptr);
    EXPECT_NE(why.find("100000 x 100000"), std::string::npos) << why;

    EXPECT_EQ(rt::decodePicture(jpegOf(1100, 8), 1024, &why), nullptr);
    EXPECT_NE(why.find("1100 x 8"), std::string::npos) << why;
    // The same picture passes under a larger limit, so above it was the limit that refused it.
    EXPECT_NE(rt::decodePicture(jpegOf(1100, 8), 2048), nullptr);

    EXPECT_EQ(rt::decodePicture("GIF89a", 1024, &why), nullptr);
    // Starts as a JPEG does, so this reaches past the signature. The failure has to come back as a
    // null result, whereas libjpeg's standard error handler would end the process.
    EXPECT_EQ(rt::decodePicture("\xff\xd8\xff garbage", 1024, &why), nullptr);
}

}  // namespace
