#pragma once
// The entry point of the cleaning-and-care mechanic, one per scene or panel. It registers the
// spot clips and tool containers of the art, reads flags from their instance names
// ("key$1$0..."), links every tool to the spots whose keys begin with the tool's key (its first
// "tool" read as "dirty") and an underscore, and to the tools it waits for, relinks everything
// after each registration, passes the spot and tool events on as copies from itself, and
// reports when every spot is clean. It owns its spots and tools; nothing is ever unregistered.
//
// It also holds the settings its spots and tools read at the moment of use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/cure/CureEvent.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/ToolItem.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/event.h"
#include "rt/sound.h"

class ModuleSpace;

class CureModule : public rt::EventSource {
  public:
    static constexpr const char* DUPLICATE_KEY_MESSAGE = "存在相同命名的护理元素:";

    using Sound = std::shared_ptr<const rt::SoundData>;
    using TipFactory = std::function<std::shared_ptr<rt::DisplayObject>()>;

    // Settings at their defaults (the shared circle tip, shown at the art's own opacity, and the
    // shared effect and click sounds, taken now), registries empty.
    CureModule();
    ~CureModule() override;
    CureModule(const CureModule&) = delete;
    CureModule& operator=(const CureModule&) = delete;

    // A tool shows a tip marker over its next spot when its drag starts.
    bool showTip = true;
    // A spot flashes when it is cleaned.
    bool showCleanedEffect = true;
    // Makes each tip marker.
    TipFactory tipClass;
    // Played when a spot is cleaned, and at every drag start of a tool; none is silence.
    Sound cureItemCleanedSound;
    Sound toolItemClickSound;

    // Registers a spot clip; null for no clip. Raises std::logic_error with
    // DUPLICATE_KEY_MESSAGE and the key when a spot has that key already.
    CureItem* addCureItemUI(rt::Clip* clip, int flags = 0);
    CureItem* addCureItemUI(const std::shared_ptr<rt::Clip>& clip, int flags = 0) {
        return addCureItemUI(clip.get(), flags);
    }
    // Registers a tool (a clip shows its status on its frames); null for no container. A taken
    // key passes to the new tool, and the old one keeps working. Non-empty dependNames replace
    // the keys of the tools this key waits for.
    ToolItem* addToolItemUI(rt::Container* container, int flags = 0,
                            const std::vector<std::string>& dependNames = {});
    ToolItem* addToolItemUI(const std::shared_ptr<rt::Container>& container, int flags = 0,
                            const std::vector<std::string>& dependNames = {}) {
        return addToolItemUI(container.get(), flags, dependNames);
    }

    // By key (the instance name before its first "$"), or null.
    CureItem* getCureItemByName(const std::string& key) const;
    ToolItem* getToolItemByName(const std::string& key) const;

    // The module space the care work runs in: its timers, tweens and sounds stop with it.
    ModuleSpace& space() const;

  private:
    template <class Item>
    struct Registry {
        std::vector<std::string> order;  // keys in registration order
        std::map<std::string, Item*> map;
        Item* find(const std::string& key) const {
            auto it = map.find(key);
            return it == map.end() ? nullptr : it->second;
        }
    };

    void buildCureSystem();
    void cureItemEventHandler(CureEvent& event);
    void toolItemEventHandler(CureEvent& event);
    bool everyCureItemCleaned() const;

    std::weak_ptr<ModuleSpace> space_;
    // Owned items; the spots first, so the tools (which point at them) go first.
    std::vector<std::unique_ptr<CureItem>> ownedCureItems_;
    std::vector<std::unique_ptr<ToolItem>> ownedToolItems_;
    Registry<CureItem> cureItemMap;
    Registry<ToolItem> toolItemMap;
    std::map<std::string, std::vector<std::string>> toolDependMap;
};
