// Reading the files of a pack: from a packed zip held in memory, or from a folder.
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "art_library.h"

namespace rt::art_detail {

namespace {

// Bounds far above any real pack (a whole pack is a few megabytes in a few hundred files), so
// that a damaged or crafted one cannot fill memory: checked against the sizes the archive
// declares before anything is inflated, and again while inflating, which never trusts them.
constexpr zip_uint64_t kMaxEntryBytes = 32ull << 20;
constexpr zip_uint64_t kMaxPackBytes = 128ull << 20;
constexpr zip_int64_t kMaxEntries = 4096;
constexpr std::size_t kReadChunk = 1 << 16;

class MapFiles : public FileSource {
  public:
    std::optional<std::string> read(const std::string& path) const override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> files;
};

class FolderFiles : public FileSource {
  public:
    explicit FolderFiles(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> read(const std::string& path) const override {
        std::ifstream in(folder_ + "/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream out;
        out << in.rdbuf();
        return std::move(out).str();
    }

  private:
    std::string folder_;
};

std::string megabytes(zip_uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

std::unique_ptr<FileSource> zipFiles(const std::string& bytes, const std::string& packName) {
    auto fail = [&](const std::string& field, const std::string& problem) -> std::unique_ptr<FileSource> {
        throw ArtError(packName, "", field, problem);
    };
    if (bytes.empty()) return fail("archive", "the file is empty");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail("archive", why);
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail("archive", "not a readable pack (damaged or cut short?): " + why);
    }
    zip_error_fini(&error);

    auto files = std::make_unique<MapFiles>();
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxEntries)
        return fail("archive", "holds " + std::to_string(count) + " entries, more than the " +
                                   std::to_string(kMaxEntries) + " a pack may have");
    struct Entry {
        zip_uint64_t index;
        std::string name;
        zip_uint64_t size;
    };
    std::vector<Entry> entries;
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
            return fail("archive",
                        "entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive.get()));
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        const std::string field = "archive entry \"" + name + "\"";
        if ((st.valid & ZIP_STAT_SIZE) == 0) return fail(field, "has no usable size");
        if (st.size > kMaxEntryBytes)
            return fail(field, "declares " + megabytes(st.size) + ", more than the " +
                                   megabytes(kMaxEntryBytes) + " an entry may have");
        declared += st.size;
        if (declared > kMaxPackBytes)
            return fail(field, "brings the pack to more than the " + megabytes(kMaxPackBytes) +
                                   " a whole pack may hold");
        entries.push_back({zip_uint64_t(i), std::move(name), st.size});
    }
    for (auto& entry : entries) {
        const std::string field = "archive entry \"" + entry.name + "\"";
        if (files->files.count(entry.name) != 0) return fail(field, "is in the archive twice");
        zip_file_t* file = zip_fopen_index(archive.get(), entry.index, 0);
        if (file == nullptr)
            return fail(field, std::string("cannot be opened: ") + zip_strerror(archive.get()));
        // Read in chunks up to one byte past the declared size, so that an entry inflating to more
        // than it declares is caught without ever holding more than it declared. Reading to the
        // end is also what makes libzip check the CRC.
        std::string data;
        data.reserve(std::size_t(entry.size));
        char chunk[kReadChunk];
        zip_int64_t got = 0;
        while (data.size() <= entry.size) {
            const zip_uint64_t want = std::min<zip_uint64_t>(sizeof chunk, entry.size + 1 - data.size());
            got = zip_fread(file, chunk, want);
            if (got <= 0) break;
            data.append(chunk, std::size_t(got));
        }
        std::string why = got < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (got < 0) return fail(field, "is damaged: " + why);
        if (data.size() != entry.size) return fail(field, "is damaged: its size does not match");
        files->files.emplace(std::move(entry.name), std::move(data));
    }
    return files;
}

std::unique_ptr<FileSource> directoryFiles(const std::string& folder) {
    return std::make_unique<FolderFiles>(folder);
}

}  // namespace rt::art_detail
