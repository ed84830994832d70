// Decoding downloaded pictures: PNG as the art packs decode it, JPEG through libjpeg-turbo. The size
// is read from the header and checked before any pixels are decoded.
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "png_image.h"
#include "rt/picture_loader.h"

namespace rt {

namespace {

constexpr unsigned char JPEG_SIGNATURE[3] = {0xff, 0xd8, 0xff};

bool startsWith(const std::string& bytes, const unsigned char* signature, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), signature, n) == 0;
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

std::shared_ptr<const Image> refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
}

bool sideFits(long long w, long long h, int maxSide) {
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide;
}

std::string sizeText(long long w, long long h, int maxSide) {
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
           std::to_string(maxSide) + " on a side";
}

std::shared_ptr<const Image> decodePng(const std::string& bytes, int maxSide, std::string* why) {
    // The first chunk must be the header: length 13, "IHDR", width, height.
    if (bytes.size() < 33 || bigEndian32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0)
        return refuse(why, "the PNG header is missing");
    const long long w = bigEndian32(bytes, 16), h = bigEndian32(bytes, 20);
    if (!sideFits(w, h, maxSide)) return refuse(why, sizeText(w, h, maxSide));

    // Pixels that disagree with the header they came under are damage too.
    const auto asInHeader = [&](int sw, int sh) { return sw == w && sh == h; };
    png_detail::PngDecoded png = png_detail::decodePngImage(bytes, asInHeader);
    switch (png.fault) {
        case png_detail::PngFault::None:
            return png.image;
        case png_detail::PngFault::Damaged:
        case png_detail::PngFault::SizeRefused:
            return refuse(why, "the PNG data is damaged");
        case png_detail::PngFault::NotConverted:
            break;
    }
    return refuse(why, "the PNG could not be converted");
}

// libjpeg's own error handler ends the program; ours jumps back to the decoder instead, and its
// messages are kept quiet (a failed picture is silent).
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}
void onJpegMessage(j_common_ptr) {}

enum class JpegResult { Ok, Damaged, TooLarge };

// Plain C-style on purpose: between setjmp and longjmp only libjpeg's frames are left, and every
// object with a destructor lives in the caller.
JpegResult readJpeg(const std::string& bytes, int maxSide, std::vector<unsigned char>& row,
                    std::vector<std::uint32_t>& pixels, long long& w, long long& h) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = onJpegMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    w = info.image_width;
    h = info.image_height;
    if (!sideFits(w, h, maxSide)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::TooLarge;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width != w || info.output_height != h) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Damaged;
    }
    row.resize(std::size_t(w) * 3);
    pixels.resize(std::size_t(w) * std::size_t(h));
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        std::uint32_t* out = &pixels[y * std::size_t(w)];
        for (long long x = 0; x < w; ++x) {
            const unsigned char* p = &row[std::size_t(x) * 3];
            out[x] = 0xff000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
    }
    const bool complete = info.output_scanline == info.output_height;
    jpeg_finish_decompress(&info);
    // Cut-off or corrupt data only draws warnings (and grey rows); such a picture is refused.
    const bool clean = complete && errors.base.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean ? JpegResult::Ok : JpegResult::Damaged;
}

std::shared_ptr<const Image> decodeJpeg(const std::string& bytes, int maxSide, std::string* why) {
    std::vector<unsigned char> row;
    std::vector<std::uint32_t> pixels;
    long long w = 0, h = 0;
    switch (readJpeg(bytes, maxSide, row, pixels, w, h)) {
        case JpegResult::TooLarge:
            return refuse(why, sizeText(w, h, maxSide));
        case JpegResult::Damaged:
            return refuse(why, "the JPEG data is damaged");
        case JpegResult::Ok:
            break;
    }
    auto image = std::make_shared<Image>();
    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    image->pixels = std::move(pixels);
    return image;
}

}  // namespace

std::shared_ptr<const Image> decodePicture(const std::string& bytes, int maxSide, std::string* why) {
    if (png_detail::hasPngSignature(bytes)) return decodePng(bytes, maxSide, why);
    if (startsWith(bytes, JPEG_SIGNATURE, sizeof JPEG_SIGNATURE)) return decodeJpeg(bytes, maxSide, why);
    return refuse(why, "not a PNG or JPEG picture");
}

}  // namespace rt
