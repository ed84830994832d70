// Writing module files with libzip, into memory.
#include <zip.h>

#include <memory>
#include <stdexcept>

#include "packer.h"

namespace artpack {

namespace {

// 2020-01-01 00:00 UTC: any fixed date will do, as long as packs do not change between builds.
constexpr time_t kEntryTime = 1577836800;

// Drops one reference to the source, so `buffer` lets go of it on a thrown error as well as on
// return.
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

std::runtime_error zipError(const std::string& what, zip_error_t* error) {
    std::runtime_error e(what + ": " + zip_error_strerror(error));
    return e;
}

}  // namespace

std::string zipPack(const PackFiles& files) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) throw zipError("cannot make the archive buffer", &error);
    // ZIP_TRUNCATE starts an empty archive instead of trying to parse the zero bytes in the buffer
    // as one.
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw zipError("cannot start the archive", &error);
    zip_source_keep(buffer.get());  // the archive's close would free it otherwise; we read it after
    for (const auto& [path, data] : files) {
        // The last 0 leaves the bytes owned by `files`. libzip does not copy them and reads them
        // in zip_close, so `files` must stay unchanged until then.
        zip_source_t* entry = zip_source_buffer(archive, data.data(), data.size(), 0);
        zip_int64_t index = entry ? zip_file_add(archive, path.c_str(), entry, ZIP_FL_ENC_UTF_8) : -1;
        // A successful add hands `entry` to the archive, so it is freed here just when the add
        // failed. The message is copied before zip_discard, which destroys the archive that holds
        // it.
        if (index < 0) {
            if (entry) zip_source_free(entry);
            std::string why = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + path + " to the archive: " + why);
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), kEntryTime, 0);
    }
    // A failed close leaves the archive open, hence the discard; a successful one has already
    // freed it.
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot finish the archive: " + why);
    }
    zip_stat_t st;
    if (zip_source_stat(buffer.get(), &st) != 0 || zip_source_open(buffer.get()) != 0)
        throw std::runtime_error("cannot read the finished archive back");
    std::string bytes(std::size_t(st.size), '\0');
    zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), st.size);
    zip_source_close(buffer.get());
    // Catches a short read as well as the -1 of a failed one.
    if (got != zip_int64_t(st.size)) throw std::runtime_error("cannot read the finished archive back");
    return bytes;
}

}  // namespace artpack
