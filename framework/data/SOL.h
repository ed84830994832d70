#pragma once
// The shared-object store behind IO: a plain record of values kept in one file of the storage
// folder, named after the store and rewritten whole (crash-safe) after every change. It never
// raises: a store that cannot be opened does nothing, and a damaged file is kept aside and
// reported, the store starting empty.
#include <filesystem>
#include <optional>
#include <string>

#include "utils/Value.h"

class SOL {
  public:
    SOL(const std::string& name, const std::filesystem::path& folder);

    void setData(const std::string& key, const Value& value);
    // The entry, or null.
    Value getData(const std::string& key) const;
    // With a key, deletes that entry; without one, empties the store. Then writes it out.
    void clear(const std::optional<std::string>& key = std::nullopt);

    bool isOpen() const { return so.has_value(); }
    const std::filesystem::path& file() const { return file_; }

  private:
    void flush() const;
    std::filesystem::path file_;
    std::optional<ValueRecord> so;  // none when the store could not be opened
};
