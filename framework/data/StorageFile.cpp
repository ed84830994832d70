/*
 * Does its file work through POSIX calls and turns their failures into filesystem_error. Both ways
 * of writing go through writeTemporary, which leaves a complete, flushed file beside the target.
 * They differ in the last step, rename to replace or link to create, and then flush the folder.
 * The write observer is the one piece of state kept between calls.
 */
#include "data/StorageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::function<void(StorageFile::WriteStage)>& writeObserver() {
    static std::function<void(StorageFile::WriteStage)> observer;
    return observer;
}

// Takes the error as a value because a cleanup call made first, such as unlink, may overwrite
// errno.
[[noreturn]] void failWith(const char* what, const fs::path& file, int err) {
    throw fs::filesystem_error(what, file, std::error_code(err, std::generic_category()));
}

// Closes the descriptor on every way out.
struct Fd {
    // Negative means nothing to close: a failed open, or a descriptor that writeTemporary has
    // taken back.
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& file) {
    while (size > 0) {
        // write may take fewer bytes than asked: if 3000 of 5000 go out, the next round offers the
        // remaining 2000.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWith("cannot write", file, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder) {
    Fd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Best effort: the new file is already in place, so an error here is not raised.
    if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

bool StorageFile::isSafeRelativeName(const std::string& name) {
    // A NUL would cut the name short once it reaches a C call such as open.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole segments are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

namespace {

// Writes bytes to a new temporary file beside file and flushes them to disk. The temporary file
// is removed again when that fails, so a full disk leaves nothing behind.
fs::path writeTemporary(const fs::path& file, const Bytes& bytes) {
    // Same folder means same file system, which both rename and link need.
    fs::path temp = file;
    temp += ".tmp";
    Fd out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    if (out.fd < 0) failWith("cannot create", temp, errno);
    try {
        std::size_t half = bytes.size() / 2;
        writeAll(out.fd, bytes.data(), half, temp);
        if (writeObserver()) writeObserver()(StorageFile::WriteStage::HalfWritten);
        writeAll(out.fd, bytes.data() + half, bytes.size() - half, temp);
        // Must come before the rename, or a power loss could leave the final name on content that
        // never reached the disk.
        if (::fsync(out.fd) != 0) failWith("cannot flush", temp, errno);
        // Taken out of Fd first, so a failing close is not followed by a second close of the same
        // number.
        int fd = out.fd;
        out.fd = -1;
        if (::close(fd) != 0) failWith("cannot close", temp, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (writeObserver()) writeObserver()(StorageFile::WriteStage::BeforeRename);
    return temp;
}

}  // namespace

void StorageFile::writeAtomically(const fs::path& file, const Bytes& bytes) {
    fs::path temp = writeTemporary(file, bytes);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        failWith("cannot replace", file, err);
    }
    syncFolder(file.parent_path());
}

void StorageFile::createAtomically(const fs::path& file, const Bytes& bytes) {
    fs::path temp = writeTemporary(file, bytes);
    // A hard link appears whole or not at all, and never over an existing file.
    int linked = ::link(temp.c_str(), file.c_str());
    int err = errno;
    ::unlink(temp.c_str());
    if (linked != 0) failWith("cannot create", file, err);
    syncFolder(file.parent_path());
}

std::optional<Bytes> StorageFile::read(const fs::path& file, std::size_t maxBytes) {
    // Non-blocking, so a FIFO in the file place is refused below instead of waited on.
    Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        failWith("cannot open", file, errno);
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) failWith("cannot inspect", file, errno);
    if (!S_ISREG(st.st_mode)) failWith("not a plain file", file, EINVAL);
    // An early refusal from the reported size; the loop checks again because the file may grow
    // while it is read.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) failWith("file too large", file, EFBIG);
    Bytes bytes;
    std::uint8_t buf[8192];
    for (;;) {
        ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWith("cannot read", file, errno);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) failWith("file too large", file, EFBIG);
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

fs::path StorageFile::keepAside(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(aside)) continue;
        fs::rename(file, aside);
        return aside;
    }
}

void StorageFile::setWriteObserver(std::function<void(WriteStage)> observer) {
    writeObserver() = std::move(observer);
}
