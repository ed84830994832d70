#pragma once
// Named callbacks called together, in the order their names were first registered. Shared by
// the once-a-second and once-a-frame managers.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CallbackTable {
  public:
    // Sets or replaces the entry of that name.
    void set(const std::string& name, std::function<void()> callback);
    // The entry of that name calls nothing any more.
    void unset(const std::string& name);
    void clear() { entries_.clear(); }
    // Calls every live entry, each guarded. An entry emptied during the walk is not called; one
    // added during it is called from the next walk on.
    void callAll(const char* where) const;

  private:
    std::vector<std::pair<std::string, std::function<void()>>> entries_;
};
