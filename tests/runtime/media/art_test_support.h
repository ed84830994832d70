/*
 * Locates the built packs by file name, reads files as raw bytes, and builds zips wholly in
 * memory, so a test can pass the bytes straight to the pack reader without writing a temporary
 * file. The reading and zipping helpers throw on failure, which ends the calling test.
 */
#pragma once
// Helpers for the art-pack tests: where the built packs are, and in-memory packs to damage.
#include <zip.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace arttest {

// Only joins the path and does not check that the file exists, so it also serves tests of a
// missing pack.
inline std::string testPack(const std::string& file) {
    return std::string(GAME_TEST_PACKS_DIR) + "/" + file;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The bytes of a zip holding these files.
inline std::string zipOf(const std::map<std::string, std::string>& files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot start a zip");
    // The archive gives up its reference to the buffer when it closes. This extra one keeps the
    // finished bytes readable until zip_source_free below.
    zip_source_keep(buffer);
    for (const auto& [path, data] : files) {
        // The last argument, 0, leaves ownership with the caller and libzip reads the data only in
        // zip_close, so `files` must stay alive and unchanged until then.
        zip_source_t* entry = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, path.c_str(), entry, 0) < 0) throw std::runtime_error("cannot add " + path);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot finish a zip");
    zip_stat_t st;
    zip_source_stat(buffer, &st);
    zip_source_open(buffer);
    std::string bytes(std::size_t(st.size), '\0');
    zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

inline const char* kBoxSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
    "<rect width='20' height='10' rx='3' fill='#ff9e8a'/></svg>";

}  // namespace arttest
