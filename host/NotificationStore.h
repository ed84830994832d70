#pragma once
// The local notifications the game arranged, kept in a JSON file (a list of records, one per
// id). Every change is written out at once; a file that cannot be read is kept aside as
// ".damaged-<n>" (numbered as the game's stores are) and the store starts empty, so nothing in
// it is overwritten.
#include <filesystem>

#include "utils/Value.h"

class NotificationStore {
  public:
    explicit NotificationStore(std::filesystem::path file);

    // Adds or replaces the notification with the record's "id".
    void add(const Value& notification);
    void cancel(std::int64_t id);
    void cancelAll();
    // The notifications as a list of records.
    Value all() const { return Value(list_); }

  private:
    void load();
    void save() const;

    std::filesystem::path file_;
    ValueList list_;
    bool unusableInPlace_ = false;  // a damaged file that could not be moved is never written over
};
