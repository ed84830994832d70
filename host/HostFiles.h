#pragma once
// File helpers of the stand-in host: names kept inside their folder, bounded reads of regular
// files only, whole-file writes that leave the old or the new content after a crash, and
// appended log lines.
#include <filesystem>
#include <optional>
#include <string>

namespace hostfiles {

// folder/name when name is a plain relative name (no root, no "..", not empty); none otherwise.
std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, const std::string& name);

// Limits of the files the host reads.
constexpr std::size_t SETTINGS_BYTES = 64 << 10;
constexpr std::size_t DATA_BYTES = 1 << 20;  // catalogue, remote configuration, notifications
constexpr std::size_t PICTURE_BYTES = 1 << 20;

// The whole of a regular file of at most maxBytes; none otherwise, with the reason in why (when
// given). A FIFO or a device is refused without waiting on it.
std::optional<std::string> readText(const std::filesystem::path& file, std::size_t maxBytes = DATA_BYTES,
                                    std::string* why = nullptr);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target.
bool writeAtomically(const std::filesystem::path& file, const std::string& content);

// Appends one line (a newline is added) and flushes it.
bool appendLine(const std::filesystem::path& file, const std::string& line);

}  // namespace hostfiles
