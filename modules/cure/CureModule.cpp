/*
 * Turns named art into linked spots and tools and relays what they report. Registration splits an
 * instance name into key and flags, wraps the art in an owned item, listens to that item's events,
 * files it under its key and then rebuilds the links. Linking only adds to the lists the tools
 * already hold, so spots and tools may arrive in any order. Events travel the other way: an item
 * dispatches, the module sends a copy from itself, and a cleaning report also triggers the check
 * of the whole picture.
 */
#include "modules/cure/CureModule.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "FrameworkArt.h"
#include "SoundAssets.h"
#include "game/ModuleSpace.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/MCToolItem.h"
#include "modules/cure/ToolItemProperty.h"

namespace {

// Position carries the meaning: entry 0 belongs to the first segment after the key, so reordering
// either table changes what existing instance names say.
constexpr int CURE_ITEM_SEGMENT_FLAGS[] = {CureItemProperty::AUTO_CLEAN_WHEN_CATCHED,
                                           CureItemProperty::RESET_WHEN_CLEANED};
constexpr int TOOL_ITEM_SEGMENT_FLAGS[] = {
    ToolItemProperty::DISAPEAR_WHEN_CATCHED, ToolItemProperty::GO_BACK_WHEN_CLEANED,
    ToolItemProperty::GO_BACK_WHEN_CATCHED, ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED,
    ToolItemProperty::ZOOM_OUT_WHEN_CATCHED};

// An instance name is key$segment$segment...
std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('$', start);
        // For the last part end is npos, and end - start is still no less than what remains, so
        // substr stops at the end of the string. An empty name gives one empty part, which is why
        // callers use front() without a check.
        parts.push_back(name.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A segment adds its flag only when it is exactly "1"; it never clears one.
template <std::size_t N>
int withNameFlags(int flags, const std::vector<std::string>& parts, const int (&segmentFlags)[N]) {
    // Surplus and missing segments are both ignored: a spot named "dirty1_a$0$1$1" gets only
    // RESET_WHEN_CLEANED from its name.
    for (std::size_t i = 0; i < N && i + 1 < parts.size(); ++i)
        if (parts[i + 1] == "1") flags |= segmentFlags[i];
    return flags;
}

// The tool key with its first "tool" (any letter case) read as "dirty", and an underscore.
std::string targetPrefixOf(const std::string& toolKey) {
    // The search runs on a lowercase copy of equal length, so the position found fits the
    // original. "Tool1" gives "dirty1_", and a key without the word, such as "brush", gives
    // "brush_". The closing underscore keeps "tool1" from claiming "dirty10_a".
    std::string lower = toolKey;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string prefix = toolKey;
    if (const std::size_t at = lower.find("tool"); at != std::string::npos) prefix.replace(at, 4, "dirty");
    return prefix + "_";
}

// The shared circle tip as the art made it (the catalogue's accessor dims its own copies).
std::shared_ptr<rt::DisplayObject> makeCircleTip() {
    return LibAssets::pack()->createClip(framework_art::kCircleTip);
}

}  // namespace

CureModule::CureModule()
    : tipClass(makeCircleTip),
      cureItemCleanedSound(SoundAssets::getEffectSound()),
      toolItemClickSound(SoundAssets::getClickSound()),
      space_(ModuleSpace::current().weak_from_this()) {}

CureModule::~CureModule() {
    // Tools go while the module is still whole: a tool's destructor may ask it for space() and
    // drops the listeners it placed on spots.
    ownedToolItems_.clear();
    ownedCureItems_.clear();
}

ModuleSpace& CureModule::space() const {
    if (auto space = space_.lock()) return *space;
    return ModuleSpace::current();
}

CureItem* CureModule::addCureItemUI(rt::Clip* clip, int flags) {
    if (clip == nullptr) return nullptr;
    const auto parts = splitName(clip->name());
    const std::string& key = parts.front();
    // Checked before anything is made, so a refused spot leaves the registries as they were.
    if (cureItemMap.find(key) != nullptr) throw std::logic_error(DUPLICATE_KEY_MESSAGE + key);
    flags = withNameFlags(flags, parts, CURE_ITEM_SEGMENT_FLAGS);

    auto owned = CureItem::create(std::static_pointer_cast<rt::Clip>(clip->self()), flags);
    CureItem* item = owned.get();
    item->_cureModule = this;
    ownedCureItems_.push_back(std::move(owned));
    for (const char* type : {CureEvent::DIRTY_CLEANED, CureEvent::DIRTY_CLEANING_PROGRESS,
                             CureEvent::DIRTY_CATCHED, CureEvent::DIRTY_RELEASED})
        item->listen<CureModule, CureEvent>(type, this, &CureModule::cureItemEventHandler);
    cureItemMap.order.push_back(key);
    cureItemMap.map[key] = item;
    buildCureSystem();
    return item;
}

ToolItem* CureModule::addToolItemUI(rt::Container* container, int flags,
                                    const std::vector<std::string>& dependNames) {
    if (container == nullptr) return nullptr;
    const auto parts = splitName(container->name());
    const std::string& key = parts.front();
    flags = withNameFlags(flags, parts, TOOL_ITEM_SEGMENT_FLAGS);

    auto art = std::static_pointer_cast<rt::Container>(container->self());
    std::unique_ptr<ToolItem> owned;
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(art))
        owned = MCToolItem::create(std::move(clip), flags);
    else
        owned = ToolItem::create(std::move(art), flags);
    ToolItem* tool = owned.get();
    tool->_cureModule = this;
    ownedToolItems_.push_back(std::move(owned));
    // Listening starts before the linking below, because linking can already turn the tool
    // unavailable and that status change has to be passed on.
    for (const char* type : {CureEvent::TOOL_ALL_DIRTY_CLEANED, CureEvent::TOOL_CLEANING_PROGRESS,
                             CureEvent::TOOL_CURRENT_DIRTY_CHANGE, CureEvent::TOOL_STATUS_CHANGE})
        tool->listen<CureModule, CureEvent>(type, this, &CureModule::toolItemEventHandler);
    // A reused key keeps its place in the order. The earlier tool stays owned, so other tools'
    // pointers to it remain valid, but relinking no longer reaches it.
    if (toolItemMap.find(key) == nullptr) toolItemMap.order.push_back(key);
    toolItemMap.map[key] = tool;
    if (!dependNames.empty()) toolDependMap[key] = dependNames;
    buildCureSystem();
    return tool;
}

CureItem* CureModule::getCureItemByName(const std::string& key) const {
    return cureItemMap.find(key);
}

ToolItem* CureModule::getToolItemByName(const std::string& key) const {
    return toolItemMap.find(key);
}

// Every tool, in registration order: new dependencies appended, new matching spots appended,
// then its status set again from its dependencies.
void CureModule::buildCureSystem() {
    for (const std::string& key : toolItemMap.order) {
        ToolItem* tool = toolItemMap.find(key);
        if (auto names = toolDependMap.find(key); names != toolDependMap.end()) {
            std::vector<ToolItem*> depends;
            if (const auto* present = tool->dependToolItems()) depends = *present;
            bool appended = false;
            for (const std::string& name : names->second) {
                ToolItem* depend = toolItemMap.find(name);
                // A name that is not registered yet is passed over without error; the registration
                // that brings it runs this loop again and appends it.
                if (depend == nullptr || std::find(depends.begin(), depends.end(), depend) != depends.end())
                    continue;
                depends.push_back(depend);
                appended = true;
            }
            if (appended) tool->setDependToolItems(std::move(depends));
        }
        const std::string prefix = targetPrefixOf(key);
        std::vector<CureItem*> targets;
        if (const auto* present = tool->targetCureItems()) targets = *present;
        for (const std::string& spotKey : cureItemMap.order) {
            CureItem* spot = cureItemMap.find(spotKey);
            if (spotKey.compare(0, prefix.size(), prefix) != 0) continue;
            if (std::find(targets.begin(), targets.end(), spot) != targets.end()) continue;
            targets.push_back(spot);
        }
        // Handed over even when nothing was added, since this call makes the tool work out its
        // status again.
        tool->setTargetCureItems(std::move(targets));
    }
}

void CureModule::cureItemEventHandler(CureEvent& event) {
    auto copy = event.clone();
    dispatch(*copy);
    // The spot's own report goes out first. Nothing records that the module report was sent, so
    // cleaning a resetting spot again can raise it again.
    if (event.type() == CureEvent::DIRTY_CLEANED && everyCureItemCleaned())
        dispatch(CureEvent(CureEvent::MODULE_ALL_DIRTY_CLEANED));
}

void CureModule::toolItemEventHandler(CureEvent& event) {
    auto copy = event.clone();
    dispatch(*copy);
}

bool CureModule::everyCureItemCleaned() const {
    // all_of is true for an empty range, which would report a picture without spots as clean.
    if (ownedCureItems_.empty()) return false;
    return std::all_of(ownedCureItems_.begin(), ownedCureItems_.end(),
                       [](const std::unique_ptr<CureItem>& item) { return item->cleaned(); });
}
