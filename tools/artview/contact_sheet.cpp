/*
 * Lays pictures out in a grid on opaque paper. Each one is shrunk first, and the largest shrunk
 * width and height set the cell size for the whole grid, so the sheet can be sized before a pixel
 * is copied. The pixels are then blended over the paper one by one, which leaves the sheet without
 * transparency.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace artview {

namespace {

constexpr int kGap = 8;
constexpr std::uint32_t kPaper = 0xFFFFF6E9;  // cream, opaque

rt::Image shrunk(const rt::Image& picture, int by) {
    if (by <= 1) return picture;
    // Integer division drops leftover edge pixels: 101 wide shrunk by 2 gives 50, and column 100
    // goes unread.
    rt::Image out(picture.width / by, picture.height / by);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < by; ++dy)
                for (int dx = 0; dx < by; ++dx) {
                    const std::uint32_t p = picture.at(x * by + dx, y * by + dy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            std::uint32_t p = 0;
            // Premultiplied channels can be averaged without weighting by alpha: 255, 255, 0, 0
            // gives 510 / 4 = 127.
            for (int c = 0; c < 4; ++c) p |= (sum[c] / std::uint32_t(by * by)) << (8 * c);
            out.pixels[std::size_t(y) * out.width + x] = p;
        }
    return out;
}

// Premultiplied `p` over the opaque paper.
std::uint32_t overPaper(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    std::uint32_t out = 0xFF000000;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t src = (p >> (8 * c)) & 0xFF, paper = (kPaper >> (8 * c)) & 0xFF;
        // Half-transparent black, 0x80000000, lets 127/255 of the paper through and gives
        // 0xFF7F7A74.
        out |= std::min<std::uint32_t>(255, src + paper * (255 - a) / 255) << (8 * c);
    }
    return out;
}

}  // namespace

rt::Image contactSheet(const std::vector<rt::Image>& pictures, int columns, int shrink) {
    std::vector<rt::Image> cells;
    int cellW = 0, cellH = 0;
    for (const auto& p : pictures) {
        cells.push_back(shrunk(p, shrink));
        cellW = std::max(cellW, cells.back().width);
        cellH = std::max(cellH, cells.back().height);
    }
    columns = std::max(1, std::min(columns, int(cells.size())));
    // Rounds up: 5 pictures in 4 columns need (5 + 3) / 4 = 2 rows.
    const int rows = (int(cells.size()) + columns - 1) / columns;
    rt::Image sheet(kGap + columns * (cellW + kGap), kGap + rows * (cellH + kGap), kPaper);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // With 4 columns of cells 100 wide, picture 5 is in column 1, so left = 8 + 1 * 108 = 116.
        // Smaller pictures sit at the top left of their cell.
        const int left = kGap + int(i) % columns * (cellW + kGap),
                  top = kGap + int(i) / columns * (cellH + kGap);
        for (int y = 0; y < cells[i].height; ++y)
            for (int x = 0; x < cells[i].width; ++x)
                sheet.pixels[std::size_t(top + y) * sheet.width + left + x] = overPaper(cells[i].at(x, y));
    }
    return sheet;
}

}  // namespace artview
