#pragma once
// The registry of UI behaviours: attaches a behaviour to an element under an id, finds it by id
// and removes behaviours by id, by element or by behaviour. The registry does not own what it
// lists: an attached behaviour is carried by its element (see PropertyBase), and a behaviour
// whose element has been destroyed is dropped from the list without its detach hook running,
// and never found again.
//
// Hooks may re-enter the registry (every detach sends "disposed", which unregisters); every walk
// works on a snapshot taken when it starts.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "property/inner/PropertyBase.h"
#include "rt/display.h"

class PropertyManager {
  public:
    static constexpr const char* AUTO_ID_PREFIX = "tallomir_";
    static constexpr const char* NULL_UI_MESSAGE = "The target ui should not be null!";

    // Attaches the behaviour to the element under the id (an empty id gets an automatic one;
    // a given id is first taken from the behaviour holding it). Raises std::invalid_argument
    // with NULL_UI_MESSAGE when there is no element; an error from the attach hook reaches the
    // caller and leaves the behaviour registered.
    static void addProperty(rt::DisplayObject* ui, const std::shared_ptr<PropertyBase>& property,
                            const std::string& id = "");
    static void addProperty(const std::shared_ptr<rt::DisplayObject>& ui,
                            const std::shared_ptr<PropertyBase>& property, const std::string& id = "") {
        addProperty(ui.get(), property, id);
    }

    // The registered behaviour holding the id, or nullptr.
    static std::shared_ptr<PropertyBase> getProperty(const std::string& id);

    // By id: the one behaviour holding it. By element: every behaviour on it. By behaviour: its
    // detach hook runs whether it is registered or not. Errors of detach hooks are ignored.
    static void removeProperty(const std::string& id);
    static void removeProperty(const char* id);
    static void removeProperty(const rt::DisplayObject* ui);
    static void removeProperty(PropertyBase* property);
    static void removeProperty(std::nullptr_t) {}
    template <class T>
    static void removeProperty(const std::shared_ptr<T>& target) {
        removeProperty(target.get());
    }

    // Detaches every registered behaviour (errors reach the caller) and starts an empty list.
    static void dispose();

    // The live registered behaviours, in order of registration.
    static std::vector<std::shared_ptr<PropertyBase>> registered();
    static std::size_t size() { return registered().size(); }

    // A fresh automatic id: the prefix and the text of a fraction in [0, 1), never the same
    // twice in a run.
    static std::string makeAutoId();

  private:
    friend class PropertyBase;

    struct Entry {
        PropertyBase* raw;
        std::weak_ptr<PropertyBase> weak;
    };
    static std::vector<Entry>& propertyMap();
    static bool isRegistered(const PropertyBase* property);
    static void registerProperty(const std::shared_ptr<PropertyBase>& property);
    static void unregister(PropertyBase* property);
    static void onDisposed(PropertyBase* property);
    static void forgetDestroyed(PropertyBase* property);
    static void detachQuietly(PropertyBase& property);
};
