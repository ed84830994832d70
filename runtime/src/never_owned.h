// Telling a weak_ptr that never had an owner from one whose owner has gone: both are expired,
// only the ownership order sets them apart.
#pragma once

#include <memory>

namespace rt::detail {

// True for an empty weak_ptr, and for weak_from_this() of an object never put in a shared_ptr.
template <class T>
bool neverOwned(const std::weak_ptr<T>& w) {
    const std::weak_ptr<T> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

}  // namespace rt::detail
