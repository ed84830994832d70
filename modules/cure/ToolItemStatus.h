#pragma once
// What a tool is doing; a clip tool shows it on frames 1 to 4.

class ToolItemStatus {
  public:
    ToolItemStatus() = delete;

    static constexpr const char* NORMAL = "normal";            // frame 1: at rest, draggable
    static constexpr const char* UNAVAILABLE = "unavailable";  // frame 2: not draggable, no pointer input
    static constexpr const char* DRAGGING = "dragging";        // frame 3: held over nothing it caught
    static constexpr const char* CLEANING = "cleaning";        // frame 4: held over a spot it caught
};
