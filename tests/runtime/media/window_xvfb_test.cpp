// The game program in a real X window on a virtual display: it opens, a click sent with xdotool
// reaches the stage at the right place, and it closes cleanly when asked to. Skipped where Xvfb
// or xdotool are not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kPatienceMs = 30000;

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        auto candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

// A child process, ended (and reaped) when the test is done with it, whatever happened.
class Child {
  public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int stdoutTo = -1,
          int closeInChild = -1) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            bool replaced = false;
            for (const auto& x : extraEnv)
                if (entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutTo >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutTo, STDOUT_FILENO);
        if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // Waits for the child to end and returns its exit status (-1 when it did not exit normally).
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
};

// Lines from a pipe, each wait bounded so that a stuck child fails the test instead of hanging it.
class Lines {
  public:
    explicit Lines(int fd) : fd_(fd) {}
    ~Lines() { ::close(fd_); }
    // The next line, or nullopt at the end of the output or when none came in time.
    std::optional<std::string> next() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) return std::nullopt;
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, std::size_t(n));
        }
    }
    std::optional<std::string> until(const std::string& prefix) {
        while (auto line = next())
            if (line->rfind(prefix, 0) == 0) return line;
        return std::nullopt;
    }

  private:
    int fd_;
    std::string buffer_;
};

// Runs a short command to its end and returns what it printed.
std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    Child child(argv, env, fds[1], fds[0]);
    ::close(fds[1]);
    Lines lines(fds[0]);
    std::string all;
    while (auto line = lines.next()) all += *line + "\n";
    child.wait();
    return all;
}

}  // namespace

TEST(GameWindow, OpensTakesAClickAndCloses) {
#ifndef GAME_EXECUTABLE
    FAIL() << "built without the game program (tools/game)";
#else
    const std::string xvfb = onPath("Xvfb"), xdotool = onPath("xdotool"), timeout = onPath("timeout");
    if (xvfb.empty() || xdotool.empty() || timeout.empty())
        FAIL() << "Xvfb, xdotool or timeout is not installed (scripts/setup installs them)";

    // A display of our own: Xvfb picks a free number and tells it through the pipe.
    int displayPipe[2];
    ASSERT_EQ(::pipe(displayPipe), 0);
    Child server({xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1280x1100x24",
                  "-nolisten", "tcp"},
                 {}, -1, displayPipe[0]);
    ::close(displayPipe[1]);
    ASSERT_GT(server.pid(), 0);
    auto number = Lines(displayPipe[0]).next();
    ASSERT_TRUE(number.has_value()) << "Xvfb did not start";
    const std::string display = "DISPLAY=:" + *number;

    int gamePipe[2];
    ASSERT_EQ(::pipe(gamePipe), 0);
    std::string asan = "detect_leaks=0";  // the GL stack leaks at exit, outside our code
    if (const char* old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
    Child game({GAME_EXECUTABLE, "--log-pointer", "--size=750x1024", "--title=Window Test"},
               {display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=" + asan}, gamePipe[1],
               gamePipe[0]);
    ::close(gamePipe[1]);
    ASSERT_GT(game.pid(), 0);
    Lines said(gamePipe[0]);
    auto ready = said.until("ready");
    ASSERT_TRUE(ready.has_value()) << "the game did not open its window";
    EXPECT_EQ(*ready, "ready 750x1024");

    std::string window = output(
        {timeout, "30", xdotool, "search", "--sync", "--onlyvisible", "--name", "^Window Test$"}, {display});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window with the title it was given";
    // The middle of the 750 x 1024 screen is the middle of the 375 x 512 stage.
    output({xdotool, "mousemove", "--window", window, "375", "512", "click", "1"}, {display});
    auto down = said.until("pointer down");
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(*down, "pointer down 187.5 256.0");
    auto up = said.until("pointer up");
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(*up, "pointer up 187.5 256.0");

    // Asked to close (as a session ending would), it shuts down and exits cleanly.
    ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
    while (said.next()) {
    }
    EXPECT_EQ(game.wait(), 0);
#endif
}
