/*
 * Checks names and does the reading and writing of small files through POSIX calls and streams.
 * The functions share no state and report failure by their return value, not by an exception of
 * their own. Reading works on one open descriptor from the type check to the last byte, and
 * replacing a file goes through a temporary neighbour that is renamed at the end.
 */
#include "host/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace hostfiles {

std::optional<fs::path> inside(const fs::path& folder, const std::string& name) {
    fs::path relative(name);
    if (name.empty() || relative.has_root_path()) return std::nullopt;
    // The test is made on whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return folder / relative;
}

std::optional<std::string> readText(const fs::path& file, std::size_t maxBytes, std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // With O_NONBLOCK the open of a FIFO that has no writer returns at once, so the type check
    // below can refuse it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) return content;
        // Tested before the append, so content never grows past maxBytes; a file of exactly
        // maxBytes is still accepted.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes)
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeAtomically(const fs::path& file, const std::string& content) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // In the same folder, the temporary file is on the target's file system, which rename needs.
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const char* data = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after an earlier
    // failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool appendLine(const fs::path& file, const std::string& line) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace hostfiles
