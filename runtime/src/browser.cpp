/*
 * Checks a web address and hands it to the system's opener command or to a replacement opener.
 * openInBrowser is the way in: it turns down what isWebAddress refuses, has browserCommand build
 * the argument list, and passes that list to the replacement if one is set, else to spawnDetached.
 * The replacement is the only state kept between calls.
 */
#include "rt/browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>

extern char** environ;

namespace rt {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower takes only unsigned char values and EOF, so a char that may be
               // negative is converted first.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The host part of an authority ("user@host:port"), without user and port.
std::string_view hostOf(std::string_view authority) {
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        // An IPv6 host keeps its brackets, and its inner colons are not taken for a port. Without
        // the closing bracket the host is empty, which makes isWebAddress refuse.
        return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool portIsValid(std::string_view authority) {
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        authority.remove_prefix(close + 1);
    } else {
        auto colon = authority.find(':');
        authority = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    // Only the port with its colon is left here: "host" leaves nothing and passes, "host:8080"
    // leaves ":8080".
    if (authority.empty()) return true;
    if (authority.front() != ':') return false;
    authority.remove_prefix(1);
    return authority.size() <= 5 &&
           std::all_of(authority.begin(), authority.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Starts the program without a shell; a thread waits for it so that it leaves no zombie.
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, so argv must outlive the spawn call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The error number is the return value; errno is not the place to look.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until the child is reaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

BrowserOpener& opener() {
    static BrowserOpener current;
    return current;
}

}  // namespace

bool isWebAddress(std::string_view address) {
    if (address.empty() || address.size() > MAX_WEB_ADDRESS_LENGTH) return false;
    if (!std::all_of(address.begin(), address.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return false;
    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A backslash ends the authority too, because browsers read it as a slash in web addresses.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    return !hostOf(authority).empty() && portIsValid(authority);
}

std::vector<std::string> browserCommand(const std::string& address) {
#if defined(__APPLE__)
    return {"open", address};
#else
    return {"xdg-open", address};
#endif
}

void setBrowserOpener(BrowserOpener replacement) {
    opener() = std::move(replacement);
}

bool openInBrowser(const std::string& address) {
    if (!isWebAddress(address)) return false;
    const auto argv = browserCommand(address);
    // With the built-in opener, true means that the command started, not that a page was shown.
    return opener() ? opener()(argv) : spawnDetached(argv);
}

}  // namespace rt
