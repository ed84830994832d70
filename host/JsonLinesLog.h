#pragma once
// A log of one JSON object per line, appended and flushed event by event. A file that cannot be
// written (a read-only folder) is reported once, not at every event, until a line gets through.
#include <filesystem>

#include <nlohmann/json.hpp>

class JsonLinesLog {
  public:
    explicit JsonLinesLog(std::filesystem::path file) : file_(std::move(file)) {}
    void append(const nlohmann::json& entry) const;
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    mutable bool failing_ = false;
};
