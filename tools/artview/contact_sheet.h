#pragma once
// One picture of many: screenshots laid out in a grid, row by row, to compare looks side by side
// (the four levels at the same moments, say).
#include <string>
#include <vector>

#include "rt/display.h"

namespace artview {

// The pictures in `columns` columns, each cell as large as the largest picture and each picture
// first shrunk by `shrink` (1 keeps it as it is; 2 averages every 2 x 2 pixels into one), with a
// cream gap between cells.
rt::Image contactSheet(const std::vector<rt::Image>& pictures, int columns, int shrink);

}  // namespace artview
