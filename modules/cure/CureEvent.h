#pragma once
// The one event of the care mechanic: sent by spots, tools and the module, never bubbling and
// never cancelled. The module passes the spot and tool events on as copies from itself, which
// is where the scenes listen.
#include <memory>
#include <string>

#include "rt/event.h"
#include "utils/Value.h"

class CureItem;
class ToolItem;

class CureEvent : public rt::Event {
  public:
    // A tool's drag starts: sent on each available spot it serves (the module keeps it).
    static constexpr const char* DIRTY_AIMED = "dirtyAimed";
    // A tool has just caught the spot.
    static constexpr const char* DIRTY_CATCHED = "dirtyCatched";
    // The tool that held the spot moved on to another spot or to none.
    static constexpr const char* DIRTY_RELEASED = "dirtyReleased";
    // Every frame a spot plays off frame 1; data: its progress.
    static constexpr const char* DIRTY_CLEANING_PROGRESS = "dirtyCleaningProgress";
    // The spot's clip reached its last frame.
    static constexpr const char* DIRTY_CLEANED = "dirtyCleaned";
    // A tool's status really changed.
    static constexpr const char* TOOL_STATUS_CHANGE = "toolStatusChange";
    // A tool's current spot changed (the spot is the new one, or none).
    static constexpr const char* TOOL_CURRENT_DIRTY_CHANGE = "toolCurrentDirtyChange";
    // On each progress of a tool's current spot; data: the tool's mean over all its spots.
    static constexpr const char* TOOL_CLEANING_PROGRESS = "toolCleaningProgress";
    // A spot the tool caught was cleaned and every spot it serves has been cleaned at least once.
    static constexpr const char* TOOL_ALL_DIRTY_CLEANED = "toolAllDirtyCleaned";
    // Every spot of the module reads as cleaned.
    static constexpr const char* MODULE_ALL_DIRTY_CLEANED = "moduleAllDirtyCleaned";

    explicit CureEvent(std::string type, CureItem* cureItem = nullptr, ToolItem* toolItem = nullptr,
                       Value data = Value(), bool bubbles = false, bool cancelable = false);

    CureItem* cureItem() const { return _cureItem; }
    ToolItem* toolItem() const { return _toolItem; }
    const Value& data() const { return _data; }

    std::unique_ptr<rt::Event> clone() const override;

  private:
    CureItem* _cureItem;
    ToolItem* _toolItem;
    Value _data;
};
