#pragma once
// Looking up the instances a scene or panel drives in its art. The art must hold every name
// the code uses (the level's art contract checks the packs); should one still be missing, the
// scene fails at once with a message that names it, rather than later on a null object.
#include <stdexcept>
#include <string>

#include "rt/display.h"

namespace pramvale {

template <class T = rt::DisplayObject>
T& child(const rt::Container& parent, const std::string& name) {
    rt::DisplayObject* found = parent.childByName(name);
    if (found == nullptr)
        throw std::logic_error("the art \"" + parent.name() + "\" has no child \"" + name + "\"");
    T* typed = dynamic_cast<T*>(found);
    if (typed == nullptr)
        throw std::logic_error("the art's \"" + parent.name() + "/" + name +
                               "\" is not of the kind the code needs");
    return *typed;
}

// The same, owned: for children the code keeps hold of.
template <class T = rt::DisplayObject>
std::shared_ptr<T> childPtr(const rt::Container& parent, const std::string& name) {
    return std::static_pointer_cast<T>(child<T>(parent, name).shared_from_this());
}

// Closes an object to the pointer, itself and everything in it, or opens it again.
inline void setAnswersPointer(rt::DisplayObject& o, bool answers) {
    o.setTakesPointer(answers);
    if (auto* c = o.as<rt::Container>()) c->setChildrenTakePointer(answers);
}

// Whether name begins with prefix, letters compared without case.
bool startsWithNoCase(const std::string& name, const std::string& prefix);

}  // namespace pramvale
