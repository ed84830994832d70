#pragma once
// The shared-object store behind IO: a plain record of values kept in one file of the storage
// folder, named after the store and rewritten whole (crash-safe) after every change; a change
// that cannot be written is dropped. It never raises: a store that cannot be opened does
// nothing, and a damaged file is kept aside and reported, the store starting empty.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "utils/Value.h"

class SOL {
  public:
    SOL(const std::string& name, const std::filesystem::path& folder);

    void setData(const std::string& key, const Value& value);
    // The entry, or null.
    Value getData(const std::string& key) const;
    // With a key, deletes that entry; without one, empties the store. Then writes it out.
    void clear(const std::optional<std::string>& key = std::nullopt);
    bool has(const std::string& key) const { return so && so->count(key) != 0; }
    // Every entry (none when the store is not open).
    ValueRecord entries() const { return so.value_or(ValueRecord{}); }
    // Deletes these entries and writes the store out once.
    void remove(const std::vector<std::string>& keys);

    bool isOpen() const { return so.has_value(); }
    const std::filesystem::path& file() const { return file_; }

  private:
    // Writes next out and makes it the store; on a failure the store stays as it was.
    void commit(ValueRecord next);
    std::filesystem::path file_;
    std::optional<ValueRecord> so;  // none when the store could not be opened
};
