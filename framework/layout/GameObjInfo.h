#pragma once
// A named layout: where to put an element, how large, and how much to turn it.
struct GameObjInfo {
    int offsetX = 0;
    int offsetY = 0;
    double scale = 0;
    int rotation = 0;  // degrees added to the element's own
};
