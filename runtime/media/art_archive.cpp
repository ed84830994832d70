// Reading the files of a pack: from a packed zip held in memory, or from a folder.
#include <zip.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "art_library.h"

namespace rt::art_detail {

namespace {

// Larger entries are taken for damage rather than art (a whole pack is a few megabytes).
constexpr zip_uint64_t kMaxEntryBytes = 512ull * 1024 * 1024;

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
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
            return fail("archive",
                        "entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive.get()));
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        const std::string field = "archive entry \"" + name + "\"";
        if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > kMaxEntryBytes)
            return fail(field, "has no usable size");
        if (files->files.count(name) != 0) return fail(field, "is in the archive twice");
        zip_file_t* file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (file == nullptr)
            return fail(field, std::string("cannot be opened: ") + zip_strerror(archive.get()));
        std::string data(std::size_t(st.size), '\0');
        zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), st.size);
        // Reading to the end is what makes libzip check the CRC.
        char extra = 0;
        zip_int64_t more = got == zip_int64_t(st.size) ? zip_fread(file, &extra, 1) : 0;
        std::string why = got < 0 || more < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (got < 0 || more < 0) return fail(field, "is damaged: " + why);
        if (got != zip_int64_t(st.size) || more != 0)
            return fail(field, "is damaged: its size does not match");
        files->files.emplace(std::move(name), std::move(data));
    }
    return files;
}

std::unique_ptr<FileSource> directoryFiles(const std::string& folder) {
    return std::make_unique<FolderFiles>(folder);
}

}  // namespace rt::art_detail
