#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Field texts: signs, points, exponents with E and D, &H and &O, blanks and tabs
inside, huge and tiny values. Field values: doubles as 8-byte bit patterns.
Pictures: small BMPs of every bit depth, the line figure truncated, a
compressed header, absurd sides, a PNG signature. Hand-over lines: a
measurement, a load, an open end, exponents and single dashes, an option
given twice, extreme values.
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")
figure = os.path.join(here, "..", "desktop", "vantrel", "KestrandFigure2.bmp")


def write(target, name, data):
    d = os.path.join(corpus, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


TEXTS = [
    "", " ", "20.0", " 20.1", "-20", "+.5", "-.25", ".", "-", "+", "-.", "1.2.3", "12abc", "abc",
    "1e3", "1E+3", "1e-3", "1D3", "1d-3", "2.5E", "2.5E+", "1e0000000000000000400", "1e-99999999999",
    "1e308", "-1e308", "1.8e308", "-1.8e308", "1e309", "1e-320", "4.9e-324", "2e-324", "1e-400",
    "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000",
    "0." + "0" * 330 + "1", "0." + "0" * 320 + "1e330",
    "&H", "&HFF", "&hff", "&HFFFFFFFFFFFFFFFF", "&H" + "F" * 300, "&O777", "&o17", "&O8", "&O" + "7" * 400,
    "&Hx", "& H10", "&", "&X12",
    " 1 2 . 5 ", "\t-\t3\t", "1\n2", " - 1 e 3 ", "1 e - 3", "NaN", "nan", "inf", "-inf", "Infinite",
    "MeterOff", "999999", "1e15", "999999999999999", "1e-5", "0.00001", "1e16", "123456789012345678901234567890",
    "-0", "-0.0", "00000000000000000000001", "1" * 400, "9" * 400 + "e-390",
]

VALUES = [
    0.0, -0.0, 1.0, -1.0, 0.5, -0.25, 20.0, 550 / 9, 1e15, 999999999999999.0, 999999999999999.4,
    999999999999999.6, 1e-5, 9.99999999999999e-6, 1e16, 1.7976931348623157e308, -1.7976931348623157e308,
    1.797693134862315e308, 2.2250738585072014e-308, 2.225073858507201e-308, 5e-324, -5e-324, 1e-320,
    0.1, 0.3, 1 / 3, 2 / 3, 123456789012345.6, 0.000123456789012345, 9.999999999999995, 0.9999999999999999,
    float("inf"), float("-inf"), float("nan"),
]


def bmp(width, height, bits, compression=0, info=40, palette=None, pixels=None, planes=1, offset=None):
    """A BMP file; palette entries and pixel rows are filled in when not given."""
    stride = ((width * bits + 31) // 32) * 4
    if palette is None:
        palette = (1 << bits) if bits <= 8 else 0
    rows = abs(height)
    if pixels is None:
        pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(rows) for x in range(stride))
    header_end = 14 + info + 4 * palette
    if offset is None:
        offset = header_end
    body = struct.pack("<IiiHHIIiiII", info, width, height, planes, bits, compression, len(pixels), 3780, 3780,
                       palette, 0)
    body += b"\0" * (info - 40)
    body += b"".join(struct.pack("<BBBB", (i * 85) & 0xFF, (i * 51) & 0xFF, (i * 17) & 0xFF, 0)
                     for i in range(palette))
    body += b"\0" * (offset - header_end) if offset > header_end else b""
    size = 14 + len(body) + len(pixels)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + body + pixels


def main():
    for i, t in enumerate(TEXTS):
        write("fuzz_field_number", "text%02d.txt" % i, t)
    for i, v in enumerate(VALUES):
        write("fuzz_field_text", "value%02d.bin" % i, struct.pack("<d", v))

    pic = "fuzz_picture"
    for bits in (1, 4, 8, 16, 24, 32):
        write(pic, "depth%02d.bmp" % bits, bmp(5, 3, bits))
    write(pic, "topdown.bmp", bmp(4, -3, 24))
    write(pic, "v4header.bmp", bmp(3, 2, 24, info=108))
    write(pic, "v5header.bmp", bmp(3, 2, 32, info=124))
    write(pic, "rle8.bmp", bmp(4, 2, 8, compression=1, pixels=b"\x04\x01\x00\x00\x04\x02\x00\x01"))
    write(pic, "rle4.bmp", bmp(4, 2, 4, compression=2, pixels=b"\x04\x12\x00\x00\x04\x34\x00\x01"))
    write(pic, "bitfields.bmp", bmp(2, 2, 16, compression=3))
    write(pic, "absurd_width.bmp", bmp(2, 2, 24)[:18] + struct.pack("<i", 0x7FFFFFFF) + bmp(2, 2, 24)[22:])
    write(pic, "absurd_height.bmp", bmp(2, 2, 24)[:22] + struct.pack("<i", -0x80000000) + bmp(2, 2, 24)[26:])
    write(pic, "side4097.bmp", bmp(2, 2, 1)[:18] + struct.pack("<i", 4097) + bmp(2, 2, 1)[22:])
    write(pic, "zero_width.bmp", bmp(0, 2, 24, pixels=b""))
    write(pic, "two_planes.bmp", bmp(2, 2, 24, planes=2))
    write(pic, "offset_past_end.bmp", bmp(2, 2, 24)[:10] + struct.pack("<I", 0xFFFFFFF0) + bmp(2, 2, 24)[14:])
    write(pic, "offset_in_header.bmp", bmp(2, 2, 24)[:10] + struct.pack("<I", 20) + bmp(2, 2, 24)[14:])
    write(pic, "huge_palette.bmp", bmp(2, 2, 8)[:46] + struct.pack("<I", 0xFFFFFFFF) + bmp(2, 2, 8)[50:])
    write(pic, "header_only.bmp", bmp(2, 2, 24)[:54])
    write(pic, "bm_only.bmp", b"BM")
    write(pic, "png_signature.bmp", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0")
    write(pic, "text.bmp", b"not a picture at all\n")
    with open(figure, "rb") as f:
        real = f.read()
    write(pic, "figure_head.bmp", real[:200])
    write(pic, "figure_4k.bmp", real[:4096])
    write(pic, "depth24_less_one.bmp", bmp(5, 3, 24)[:-1])

    hand = "fuzz_hand_over"
    write(hand, "measured.txt", b"--vswr 4.7638 --min 0.2917\n")
    write(hand, "load.txt", b"--load 95+110j --z0 50 --length 0.125")
    write(hand, "open.txt", b"--vswr=Infinite --min=0.25")
    write(hand, "exponent.txt", b"-load 1e2-j2.5e1 -length 7.75 -z0 75")
    write(hand, "twice.txt", b"--vswr 1 --min 0 --vswr 2")
    write(hand, "extremes.txt", b"--vswr 1e300 --min 1e-300\t--z0 1e-300")

    state = "fuzz_exercise_state"
    write(state, "fresh.txt", b"v1;42;;0;0;0;0;0")
    write(state, "answered.txt", b"v1;2027;&reveal=last&tries=3&freq=600,912.5;3r/9989/2213/2213;0;0;1/1013;0")
    write(state, "default_shown.txt", b"v1;7;;2r/0/15000;1r;0;5/10/20;1/20000")
    write(state, "every_choice.txt", b"v1;9223372036854775807;&tools=probe&reveal=never&tries=9&freq=300,3000,912.5,1200.25&pass=100;9/1/2/3/4/5/6/7/8/9;0;0;0;0")
    write(state, "bad_version.txt", b"v2;42;;0;0;0;0;0")
    write(state, "too_many.txt", b"v1;42;&tries=2;3;0;0;0;0")


if __name__ == "__main__":
    sys.exit(main())
