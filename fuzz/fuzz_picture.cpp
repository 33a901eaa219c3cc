// Any bytes as the line figure's file: decodeBmp never faults, and a picture it
// accepts is no larger than the loader's limit. When it rejects a file,
// Vantrel draws on its built-in figure (tested with the window).
#include "picture.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Qt's image reader warns about every odd palette index; millions of runs
// would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(common::kMaxPictureBytes) + 1) return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QImage> image = common::decodeBmp(bytes);
    if (!image) return 0;
    if (image->isNull() || image->width() > common::kMaxPictureSide || image->height() > common::kMaxPictureSide) {
        std::fprintf(stderr, "accepted a %d x %d picture\n", image->width(), image->height());
        std::abort();
    }
    // The picture has the sides its header gives (a negative height: rows top down).
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                    static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24);
    };
    const int64_t width = i32(18), height = i32(22);
    if (image->width() != width || image->height() != (height < 0 ? -height : height)) {
        std::fprintf(stderr, "header says %lld x %lld, the picture is %d x %d\n", static_cast<long long>(width),
                     static_cast<long long>(height), image->width(), image->height());
        std::abort();
    }
    // Touch every row, as drawing it on a surface would.
    volatile uint32_t sum = 0;
    for (int y = 0; y < image->height(); ++y) sum = sum + image->constScanLine(y)[0];
    return 0;
}
