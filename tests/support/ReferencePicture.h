// Holding a drawn picture to a reference picture kept beside the tests. Setting the named
// environment variable rewrites the references instead (after a deliberate change of the art or
// the renderer); a mismatch leaves the picture drawn in the temporary folder for looking at.
//
// The headless render is deterministic, so the rule is near-exact: a channel may be off by a
// couple of shades (rounding of another Cairo or pixman build), and only a handful of pixels may
// be off by more. Removing one small thing from the screen (a guide hand, a badge, a tip marker)
// changes hundreds of pixels and fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "rt/render.h"

namespace reference_picture {

// The variable most picture tests share for rewriting their references.
inline constexpr const char* kUpdateVariable = "UPDATE_REFERENCE_PICTURES";

// How far a channel may drift, and how many pixels may drift further.
inline constexpr int kShadeTolerance = 2;
inline constexpr int kStrayPixels = 8;

// The reference to compare `got` with. Nothing when the references are being rewritten (then
// `got` has become the reference) or when the reference is missing (a fatal failure).
inline std::optional<rt::Image> referenceFor(const rt::Image& got, const std::filesystem::path& reference,
                                             const char* updateVariable = kUpdateVariable) {
    if (std::getenv(updateVariable) != nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        const bool written = rt::writePng(got, reference.string());
        // A lambda, since a fatal assertion needs a function returning nothing.
        [&] { ASSERT_TRUE(written) << "could not write the reference picture " << reference; }();
        return std::nullopt;
    }
    auto want = rt::readPng(reference.string());
    [&] {
        ASSERT_TRUE(want.has_value())
            << "no reference picture " << reference << "; run with " << updateVariable << "=1 to write it";
    }();
    return want;
}

// How many pixels differ from the reference by more than `tolerance` on some channel; a
// picture of another size differs everywhere.
inline int differingPixels(const rt::Image& got, const rt::Image& want, int tolerance) {
    if (got.width != want.width || got.height != want.height) return got.width * got.height + 1;
    int differing = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0}) {
            const int g = (got.pixels[i] >> shift) & 0xFF, w = (want.pixels[i] >> shift) & 0xFF;
            if (std::abs(g - w) > tolerance) {
                ++differing;
                break;
            }
        }
    return differing;
}

// `got` against `reference` (or written as it, with `updateVariable` set). On a mismatch `got`
// is written to `actual`.
inline void expectLooksLike(const rt::Image& got, const std::filesystem::path& reference,
                            const std::filesystem::path& actual,
                            const char* updateVariable = kUpdateVariable) {
    const auto want = referenceFor(got, reference, updateVariable);
    if (!want) return;
    const int differing = differingPixels(got, *want, kShadeTolerance);
    EXPECT_LE(differing, kStrayPixels) << differing << " pixels differ by more than " << kShadeTolerance
                                       << " shades from " << reference << "; this run's picture: " << actual;
    if (differing > kStrayPixels) rt::writePng(got, actual.string());
}

}  // namespace reference_picture
