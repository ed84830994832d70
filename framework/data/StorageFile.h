#pragma once
// Whole-file reads and crash-safe writes in the storage folder. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the target, so a crash or
// power loss at any moment leaves either the old file or the new one, never a mix.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "utils/Value.h"

class StorageFile {
  public:
    // A name that stays inside the folder it is resolved against: not empty, not absolute,
    // no "." or ".." segment, no NUL byte.
    static bool isSafeRelativeName(const std::string& name);

    // Replaces the file's content with bytes (owner-only permissions for a new file).
    // Raises std::filesystem::filesystem_error on any failure; the old file is then untouched and
    // the temporary file removed.
    static void writeAtomically(const std::filesystem::path& file, const Bytes& bytes);
    // Makes a new file holding bytes that appears whole or not at all; raises (EEXIST) rather
    // than replace an existing one. Nothing of the attempt is left behind on a failure.
    static void createAtomically(const std::filesystem::path& file, const Bytes& bytes);
    // The whole file, or none when it does not exist. Raises on a read error or when the
    // file is larger than maxBytes.
    static std::optional<Bytes> read(const std::filesystem::path& file, std::size_t maxBytes);
    // Renames a damaged file to "<name>.damaged-<n>" (the first n not taken) and returns the
    // new path, so its content can still be looked at while the game goes on without it.
    static std::filesystem::path keepAside(const std::filesystem::path& file);

    // Test seam: called while writing, once half of the bytes are in the temporary file and
    // once just before the rename. Lets a test stop a writer at exactly those moments.
    enum class WriteStage { HalfWritten, BeforeRename };
    static void setWriteObserver(std::function<void(WriteStage)> observer);
};
