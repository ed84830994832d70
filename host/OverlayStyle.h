#pragma once
// The look of the stand-in host's overlays: soft colours, rounded corners, round buttons.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/display.h"

namespace overlaystyle {

inline constexpr std::uint32_t DIM = 0x3B2F4A;  // behind pop-ups, at DIM_ALPHA
inline constexpr double DIM_ALPHA = 0.35;
inline constexpr std::uint32_t PANEL = 0xFFF8F0;        // warm cream
inline constexpr std::uint32_t PANEL_FRAME = 0xF6C6D6;  // soft pink rim
inline constexpr std::uint32_t TITLE = 0xD9577F;
inline constexpr std::uint32_t TEXT = 0x5B4B57;
inline constexpr std::uint32_t YES = 0x86CFAE;  // mint
inline constexpr std::uint32_t NO = 0xF7C59F;   // peach
inline constexpr std::uint32_t BUTTON_TEXT = 0xFFFFFF;
inline constexpr std::uint32_t TOAST = 0xFFF1C9;  // butter
inline constexpr std::uint32_t TOAST_FRAME = 0xF2C46D;
inline constexpr std::uint32_t TOAST_TEXT = 0x6B4A3A;
inline constexpr std::uint32_t AD = 0xECE9F1;  // neutral placeholder grey
inline constexpr std::uint32_t AD_FRAME = 0xD3CEDC;
inline constexpr std::uint32_t AD_TEXT = 0x8A8494;
inline constexpr std::uint32_t BANNER_SLOT = 0xF4F2F7;  // the banner's strip while it is empty
inline constexpr double RADIUS = 18;
inline constexpr double FRAME = 3;

// A rounded box; with a frame colour, a slightly larger box of that colour lies beneath it.
std::shared_ptr<rt::Shape> roundBox(rt::Rect r, std::uint32_t fill, double radius = RADIUS);
std::shared_ptr<rt::Shape> framedBox(rt::Rect r, std::uint32_t fill, std::uint32_t frame,
                                     double radius = RADIUS);

// A line of text centred vertically on centerY inside [x, x + width].
std::shared_ptr<rt::TextField> label(const std::string& text, double x, double centerY, double width,
                                     double size, std::uint32_t color, bool bold = false,
                                     rt::TextField::Align align = rt::TextField::Align::Center);

// A pill-shaped button; listen for "click" on it.
std::shared_ptr<rt::Sprite> button(const std::string& text, rt::Rect r, std::uint32_t fill);

// A dimmed layer over the whole design area that takes every press, so the game below does not.
std::shared_ptr<rt::Sprite> blocker(double width, double height, double alpha = DIM_ALPHA);

}  // namespace overlaystyle
