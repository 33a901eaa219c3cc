// Reading picture files: uncompressed BMP only, within limits, and the same
// pixels as the general reader gives.
#include "fifo_watchdog.h"
#include "picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace {

void put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(QByteArray& b, int at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A BMP of the given size and depth whose pixel (x, y) has the color pattern(x, y);
// height < 0 writes the rows top-down. 8-bit pictures get a gray palette.
QByteArray makeBmp(int width, int height, int bits, uint32_t compression = 0) {
    const int rows = height < 0 ? -height : height;
    const int stride = ((width * bits + 31) / 32) * 4;
    const int palette = bits == 8 ? 256 * 4 : 0;
    const int offset = 54 + palette;
    QByteArray b(offset + stride * rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint16_t>(bits));
    put32(b, 30, compression);
    put32(b, 38, 3780);
    put32(b, 42, 3780);
    for (int i = 0; i < palette / 4; ++i)
        for (int c = 0; c < 3; ++c) b[54 + 4 * i + c] = static_cast<char>(i);
    for (int y = 0; y < rows; ++y) {
        const int fileRow = height < 0 ? y : rows - 1 - y;
        for (int x = 0; x < width; ++x) {
            char* p = b.data() + offset + fileRow * stride + x * (bits / 8);
            if (bits == 8) {
                *p = static_cast<char>(x * 16 + y);
            } else {
                p[0] = static_cast<char>(x * 10);  // blue
                p[1] = static_cast<char>(y * 20);  // green
                p[2] = static_cast<char>(200);     // red
            }
        }
    }
    return b;
}

QImage qtReader(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// A palette BMP: `colors` in the header (0: as many as the depth allows),
// `entries` colors written after the info header, the rows at `offset` (by
// default right after the entries), each pixel byte from a pattern that runs
// through every index.
QByteArray makePaletteBmp(int width, int height, int bits, uint32_t colors, int entries, uint32_t infoSize = 40,
                          int offset = -1) {
    const int rows = height < 0 ? -height : height;
    const int stride = ((width * bits + 31) / 32) * 4;
    const int tableAt = 14 + static_cast<int>(infoSize);
    if (offset < 0) offset = tableAt + 4 * entries;
    QByteArray b(std::max(tableAt + 4 * entries, offset + stride * rows), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, infoSize);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint16_t>(bits));
    put32(b, 46, colors);
    for (int i = 0; i < entries; ++i) {
        b[tableAt + 4 * i] = static_cast<char>(i * 7);        // blue
        b[tableAt + 4 * i + 1] = static_cast<char>(255 - i);  // green
        b[tableAt + 4 * i + 2] = static_cast<char>(i * 13);   // red
    }
    for (int i = offset; i < b.size(); ++i) b[i] = static_cast<char>((i - offset) * 37 + 11);
    return b;
}

// The core's decoder against the general reader of the toolkit: the same
// verdict on every sound file and the same pixels.
void expectAsTheGeneralReader(const QByteArray& bytes, const std::string& name) {
    SCOPED_TRACE(name);
    const auto core = common::decodeBmp(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    if (!common::isSoundBmp(
            std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())))) {
        EXPECT_FALSE(core);
        return;
    }
    const QImage qt = qtReader(bytes);
    ASSERT_EQ(bool(core), !qt.isNull());
    if (!core) return;
    ASSERT_EQ(QSize(core->width, core->height), qt.size());
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            ASSERT_EQ(core->pixels[size_t(y) * size_t(core->width) + size_t(x)], qt.pixel(x, y))
                << "at " << x << ", " << y;
    // And the shell's image of it is that picture.
    const auto image = common::decodeBmp(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, qt);
}

TEST(Picture, TrueColorPicturesReadAsTheGeneralReaderReadsThem) {
    for (int bits : {24, 32}) {
        for (int height : {3, -3}) {
            const QByteArray bmp = makeBmp(5, height, bits);
            const auto img = common::decodeBmp(bmp);
            ASSERT_TRUE(img) << bits << " " << height;
            EXPECT_EQ(img->size(), QSize(5, 3));
            EXPECT_EQ(img->pixel(4, 2), qRgb(200, 40, 40)) << bits << " " << height;
            EXPECT_EQ(*img, qtReader(bmp)) << bits << " " << height;
        }
    }
    QFile figure(RFL_FIGURE_PATH);
    ASSERT_TRUE(figure.open(QIODevice::ReadOnly));
    const QByteArray bytes = figure.readAll();
    const auto img = common::decodeBmp(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(*img, qtReader(bytes));
}

TEST(Picture, CoreDecoderReadsTheSeedsAndTheFigureAsTheGeneralReader) {
    int sound = 0;
    for (const QFileInfo& seed : QDir(QStringLiteral(RFL_PICTURE_SEEDS)).entryInfoList(QDir::Files)) {
        QFile file(seed.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        sound += common::isSoundBmp(
            std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
        expectAsTheGeneralReader(bytes, seed.fileName().toStdString());
    }
    EXPECT_GE(sound, 6) << "the seeds hold pictures of every depth";
    QFile figure(RFL_FIGURE_PATH);
    ASSERT_TRUE(figure.open(QIODevice::ReadOnly));
    expectAsTheGeneralReader(figure.readAll(), "figure");
}

TEST(Picture, CoreDecoderReadsPalettePicturesAsTheGeneralReader) {
    struct Case {
        const char* name;
        int bits;
        uint32_t colors;  // in the header
        int entries;      // written
    };
    const Case cases[] = {
        {"1 bit, two colors", 1, 0, 2},    {"1 bit, one color", 1, 1, 1},     {"1 bit, a long table", 1, 256, 256},
        {"4 bits, all colors", 4, 0, 16},  {"4 bits, five colors", 4, 5, 5},  {"4 bits, a long table", 4, 200, 200},
        {"8 bits, all colors", 8, 0, 256}, {"8 bits, seven colors", 8, 7, 7}, {"8 bits, too many colors", 8, 257, 257},
    };
    for (const Case& c : cases)
        for (int width : {1, 3, 8, 9, 33})
            for (int height : {3, -2})
                expectAsTheGeneralReader(
                    makePaletteBmp(width, height, c.bits, c.colors, c.entries),
                    std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
    // The longer info headers, and a 1-bit table whose first color is the lighter.
    expectAsTheGeneralReader(makePaletteBmp(5, 3, 8, 0, 256, 108), "8 bits, 108-byte header");
    expectAsTheGeneralReader(makePaletteBmp(5, 3, 4, 0, 16, 124), "4 bits, 124-byte header");
    QByteArray light = makePaletteBmp(9, 2, 1, 0, 2);
    light[54] = light[55] = light[56] = char(250);
    expectAsTheGeneralReader(light, "1 bit, light first");
    // A data offset into the color table: the rows follow the table.
    QByteArray inTable = makePaletteBmp(4, 2, 8, 4, 4, 40, 54);
    inTable.append("\x01\x02\x03\x00\x03\x02\x01\x00", 8);
    expectAsTheGeneralReader(inTable, "rows after the table");
    // A table that runs to the end of the file.
    QByteArray cut = makePaletteBmp(4, 2, 8, 0, 256, 40, 54);
    expectAsTheGeneralReader(cut.left(54 + 1024), "table to the end");
}

// Rows that start after the color table (the data offset points into it)
// must all be in the file too. The general reader shows the rows it could not
// read from whatever memory the image had; the core refuses the file.
TEST(Picture, PaletteRowsCutShortAfterTheTableAreRefused) {
    QByteArray inTable = makePaletteBmp(4, 2, 8, 4, 4, 40, 54);
    inTable.append("\x01\x02\x03\x00\x03\x02\x01\x00", 8);
    ASSERT_TRUE(common::decodeBmp(inTable));
    for (int cut : {1, 4, 7}) {
        const QByteArray shorter = inTable.left(inTable.size() - cut);
        EXPECT_FALSE(qtReader(shorter).isNull()) << cut;
        EXPECT_FALSE(common::decodeBmp(shorter)) << cut;
    }
}

// A data offset that points into the headers would read header bytes as
// pixels: refused.
TEST(Picture, DataOffsetInsideTheHeadersIsRefused) {
    for (uint32_t offset : {0u, 14u, 20u, 53u}) {
        QByteArray b = makeBmp(2, 2, 24);
        put32(b, 10, offset);
        EXPECT_FALSE(common::decodeBmp(b)) << offset;
    }
    QByteArray v5 = makeBmp(2, 2, 24);
    put32(v5, 14, 124);
    v5.insert(54, QByteArray(84, '\0'));
    EXPECT_FALSE(common::decodeBmp(v5)) << "offset 54 inside a 124-byte info header";
    put32(v5, 10, 138);
    EXPECT_TRUE(common::decodeBmp(v5));
}

TEST(Picture, PalettePicturesGoThroughTheGeneralReader) {
    const auto img = common::decodeBmp(makeBmp(4, 2, 8));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(3, 1), qRgb(49, 49, 49));
}

TEST(Picture, UnsoundFilesAreRefused) {
    const QByteArray good = makeBmp(6, 4, 24);
    QByteArray png = good;
    png.replace(0, 4, "\x89PNG");
    QByteArray planes = good;
    put16(planes, 26, 2);
    QByteArray offset = good;
    put32(offset, 10, static_cast<uint32_t>(good.size()));
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("BM"),
        good.left(54),
        good.left(good.size() - 1),
        png,
        planes,
        offset,
        makeBmp(6, 4, 24, 1),  // RLE
        makeBmp(6, 4, 16),     // 16 bits: not an uncompressed depth we read
        makeBmp(0, 4, 24),
        makeBmp(6, 0, 24),
        makeBmp(common::kMaxPictureSide + 1, 1, 24),
        makeBmp(1, common::kMaxPictureSide + 1, 24),
    };
    for (const QByteArray& b : bad) EXPECT_FALSE(common::decodeBmp(b)) << b.size();
    EXPECT_TRUE(common::decodeBmp(good));
    EXPECT_FALSE(common::LoadPicture(QStringLiteral("/nonexistent/figure.bmp")));
}

// Whatever is not a regular file is refused at once, by its path or through a
// link: a named pipe (whose open would wait for a writer for good), a socket,
// a device, a directory. A link to a regular picture is read as the picture.
TEST(Picture, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    auto native = [&](const char* name) { return QFile::encodeName(at(name)).toStdString(); };

    ASSERT_TRUE(QFile::copy(QStringLiteral(RFL_FIGURE_PATH), at("figure.bmp")));
    ASSERT_EQ(::mkfifo(native("pipe.bmp").c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = native("socket.bmp");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(sock, 1), 0);
    const std::pair<const char*, const char*> links[] = {
        {"to-figure.bmp", "figure.bmp"},        {"to-pipe.bmp", "pipe.bmp"},     {"to-folder.bmp", "folder.bmp"},
        {"to-socket.bmp", "socket.bmp"},        {"to-zero.bmp", "/dev/zero"},    {"to-null.bmp", "/dev/null"},
        {"to-link-to-pipe.bmp", "to-pipe.bmp"}, {"dangling.bmp", "missing.bmp"},
    };
    for (const auto& [link, target] : links)
        ASSERT_TRUE(QFile::link(target[0] == '/' ? QString::fromLatin1(target) : at(target), at(link))) << link;

    const FifoWatchdog watchdog(native("pipe.bmp"));
    for (const char* name : {"pipe.bmp", "to-pipe.bmp", "to-link-to-pipe.bmp", "folder.bmp", "to-folder.bmp",
                             "socket.bmp", "to-socket.bmp", "to-zero.bmp", "to-null.bmp", "dangling.bmp"})
        EXPECT_FALSE(common::LoadPicture(at(name))) << name;
    for (const char* device : {"/dev/zero", "/dev/null"})
        EXPECT_FALSE(common::LoadPicture(QString::fromLatin1(device)));
    EXPECT_FALSE(watchdog.released()) << "the reader waited on the named pipe";
    ::close(sock);

    const auto figure = common::LoadPicture(at("figure.bmp"));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->size(), QSize(581, 125));
    const auto linked = common::LoadPicture(at("to-figure.bmp"));
    ASSERT_TRUE(linked);
    EXPECT_EQ(*linked, *figure);
}

}  // namespace
