#pragma once

// JPEG and BMP files written byte by byte, for the image decoder's tests and
// the image fuzzer's seeds: the densest files their formats allow (every
// block of a JPEG coded in the fewest bits its Huffman codes can take, every
// pixel of a BMP in runs of 255), and files that claim a picture far larger
// than their bytes can hold (a frame of 8192 x 8192 with a few bytes of
// data, a progressive JPEG of many scans of a byte each, bitmaps whose rows
// or runs stop short), or whose decoding would take far more than the
// picture (a progressive JPEG of four full-resolution components at a bit a
// block).

#include <cstdint>
#include <vector>

namespace OrvaneTest {

using PictureBytes = std::vector<std::uint8_t>;

namespace HostilePicturesDetail {

inline void AppendBigEndian16(PictureBytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
inline void AppendLittleEndian(PictureBytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A marker segment: the marker, its length (itself included) and its data.
inline void AppendSegment(PictureBytes& out, std::uint8_t marker, const PictureBytes& data) {
    out.push_back(0xFF);
    out.push_back(marker);
    AppendBigEndian16(out, static_cast<std::uint32_t>(data.size() + 2));
    out.insert(out.end(), data.begin(), data.end());
}

// One Huffman table of a single one-bit code for symbol.
inline PictureBytes OneCodeTable(int tableClass, std::uint8_t symbol) {
    PictureBytes table{static_cast<std::uint8_t>(tableClass << 4), 1};
    table.insert(table.end(), 15, 0);
    table.push_back(symbol);
    return table;
}

} // namespace HostilePicturesDetail

// A JPEG frame of width x height (components of ids 1, 2, ..., each at full
// resolution with quantizer 0, all ones: one component is grey, four are
// CMYK) up to and with its Huffman tables: the DC table's one code (a
// single 0 bit) means a difference of 0, the AC table's one code acSymbol
// (0x00, the end of block, for a sequential frame; 0xE0, an end-of-band run
// of 16,384 to 32,767 blocks, for a progressive one).
inline PictureBytes JpegFrame(std::uint32_t width, std::uint32_t height, bool progressive,
                              std::uint8_t acSymbol, int components = 1) {
    using namespace HostilePicturesDetail;
    PictureBytes file{0xFF, 0xD8};
    PictureBytes quantizer{0};
    quantizer.insert(quantizer.end(), 64, 1);
    AppendSegment(file, 0xDB, quantizer);
    PictureBytes frame{8};
    AppendBigEndian16(frame, height);
    AppendBigEndian16(frame, width);
    frame.push_back(static_cast<std::uint8_t>(components));
    for (int c = 1; c <= components; ++c)
        frame.insert(frame.end(), {static_cast<std::uint8_t>(c), 0x11, 0}); // id, 1 x 1, quantizer 0
    AppendSegment(file, progressive ? 0xC2 : 0xC0, frame);
    AppendSegment(file, 0xC4, OneCodeTable(0, 0));
    AppendSegment(file, 0xC4, OneCodeTable(1, acSymbol));
    return file;
}

// A scan of components 1 to components (interleaved when more than one) over
// spectral selection first..last, its data bytes following.
inline void AppendJpegScan(PictureBytes& file, int first, int last, const PictureBytes& data,
                           int components = 1) {
    PictureBytes scan{static_cast<std::uint8_t>(components)};
    for (int c = 1; c <= components; ++c)
        scan.insert(scan.end(), {static_cast<std::uint8_t>(c), 0x00}); // id, tables 0 and 0
    scan.insert(scan.end(), {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last), 0});
    HostilePicturesDetail::AppendSegment(file, 0xDA, scan);
    file.insert(file.end(), data.begin(), data.end());
}

inline std::uint64_t JpegBlocks(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{(width + 7) / 8} * ((height + 7) / 8);
}

// A baseline JPEG of width x height whose scan has dataBytes bytes of 0:
// two bits a block (a difference of 0, then the end of block) codes a
// picture of flat grey (128) in JpegBlocks / 4 bytes, the least any
// sequential JPEG of that size can take. With fewer bytes the picture is
// claimed, not held.
inline PictureBytes BaselineJpegOfZeros(std::uint32_t width, std::uint32_t height,
                                        std::uint64_t dataBytes) {
    PictureBytes file = JpegFrame(width, height, false, 0x00);
    AppendJpegScan(file, 0, 63, PictureBytes(dataBytes, 0));
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// A progressive JPEG of width x height: a DC scan of dcBytes bytes of 0 (one
// bit a block of each component: flat grey in JpegBlocks / 8 bytes a
// component), then acScans scans of the AC coefficients 1 to 63 of the
// first component, each of acBytes bytes of 0 (the one-bit code and 14
// bits of 0: an end-of-band run of 16,384 blocks in 15 bits). Up to four
// components, interleaved in the DC scan.
inline PictureBytes ProgressiveJpegOfZeros(std::uint32_t width, std::uint32_t height,
                                           std::uint64_t dcBytes, int acScans,
                                           std::uint64_t acBytes, int components = 1) {
    PictureBytes file = JpegFrame(width, height, true, 0xE0, components);
    AppendJpegScan(file, 0, 0, PictureBytes(dcBytes, 0), components);
    for (int scan = 0; scan < acScans; ++scan)
        AppendJpegScan(file, 1, 63, PictureBytes(acBytes, 0));
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// A Windows bitmap (file header, 40-byte info header, a grey palette of
// 2^bitsPerPixel entries up to 8 bits a pixel) whose pixel data is data;
// a negative height stores the rows top-down.
inline PictureBytes BmpFile(std::int32_t width, std::int32_t height, int bitsPerPixel,
                            std::uint32_t compression, const PictureBytes& data) {
    using namespace HostilePicturesDetail;
    const std::uint32_t paletteEntries = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    const std::uint32_t dataAt = 14 + 40 + 4 * paletteEntries;
    PictureBytes file{'B', 'M'};
    AppendLittleEndian(file, dataAt + static_cast<std::uint32_t>(data.size()), 4);
    AppendLittleEndian(file, 0, 4);
    AppendLittleEndian(file, dataAt, 4);
    AppendLittleEndian(file, 40, 4);
    AppendLittleEndian(file, static_cast<std::uint32_t>(width), 4);
    AppendLittleEndian(file, static_cast<std::uint32_t>(height), 4);
    AppendLittleEndian(file, 1, 2);
    AppendLittleEndian(file, static_cast<std::uint32_t>(bitsPerPixel), 2);
    AppendLittleEndian(file, compression, 4);
    AppendLittleEndian(file, static_cast<std::uint32_t>(data.size()), 4);
    AppendLittleEndian(file, 2835, 4);
    AppendLittleEndian(file, 2835, 4);
    AppendLittleEndian(file, paletteEntries, 4);
    AppendLittleEndian(file, 0, 4);
    for (std::uint32_t entry = 0; entry < paletteEntries; ++entry) {
        const auto grey = static_cast<std::uint8_t>(entry * 255 / (paletteEntries - 1));
        file.insert(file.end(), {grey, grey, grey, 0});
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

constexpr std::uint32_t BmpRunLength8 = 1, BmpRunLength4 = 2;

// RLE8 data of rows rows of width pixels of palette entry colour, as an
// encoder writes a picture of one colour: each row in runs of 255 pixels
// and one of what is left, then the end of the row; the end of the bitmap
// last. The densest data a picture can have.
inline PictureBytes RunsOfOneColour(std::int32_t width, std::int32_t rows, std::uint8_t colour) {
    PictureBytes data;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t left = width; left > 0; left -= 255)
            data.insert(data.end(), {static_cast<std::uint8_t>(left < 255 ? left : 255), colour});
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    return data;
}

} // namespace OrvaneTest
