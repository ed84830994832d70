#pragma once
// File helpers of the stand-in host: names kept inside their folder, whole-file writes that
// leave the old or the new content after a crash, and appended log lines.
#include <filesystem>
#include <optional>
#include <string>

namespace hostfiles {

// folder/name when name is a plain relative name (no root, no "..", not empty); none otherwise.
std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, const std::string& name);

std::optional<std::string> readText(const std::filesystem::path& file);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target.
bool writeAtomically(const std::filesystem::path& file, const std::string& content);

// Appends one line (a newline is added) and flushes it.
bool appendLine(const std::filesystem::path& file, const std::string& line);

}  // namespace hostfiles
