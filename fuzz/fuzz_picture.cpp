// Any bytes as the line figure's file: decodeBmp never faults, and a picture it
// accepts is no larger than the loader's limit, has the sides its header gives
// and every pixel opaque. When it rejects a file, Vantrel draws on its
// built-in figure (tested with the window).
#include "bmp/bmp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(common::kMaxPictureBytes) + 1) return 0;
    const std::optional<common::Bitmap> image = common::decodeBmp(std::span(data, size));
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > common::kMaxPictureSide ||
        image->height > common::kMaxPictureSide ||
        image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
        std::fprintf(stderr, "accepted a %d x %d picture of %zu pixels\n", image->width, image->height,
                     image->pixels.size());
        std::abort();
    }
    // The picture has the sides its header gives (a negative height: rows top down).
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                    static_cast<uint32_t>(data[at + 2]) << 16 |
                                    static_cast<uint32_t>(data[at + 3]) << 24);
    };
    const int64_t width = i32(18), height = i32(22);
    if (image->width != width || image->height != (height < 0 ? -height : height)) {
        std::fprintf(stderr, "header says %lld x %lld, the picture is %d x %d\n", static_cast<long long>(width),
                     static_cast<long long>(height), image->width, image->height);
        std::abort();
    }
    for (uint32_t pixel : image->pixels) {
        if (pixel >> 24 != 0xff) {
            std::fprintf(stderr, "a pixel not opaque: %08x\n", pixel);
            std::abort();
        }
    }
    return 0;
}
