/*
 * Turns a grid of 32-bit pixels into a complete PNG held in a string. Encode flattens the pixels
 * into filtered rows, Deflate compresses them, and Chunk wraps each part with its length and
 * checksum. Deflate tries only the few distances its caller passes instead of searching, so
 * compression depends on Encode choosing distances at which the picture repeats. BitWriter holds
 * the partly filled byte between codes, so Deflate has to flush it after the last symbol.
 */
#include "window/png_writer.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace png {

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Eight steps push the index's bits out at the low end. For n = 128, seven plain shifts
        // leave 1, and the eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Deflate's bits go out from the lowest bit of each byte up.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    // A Huffman code goes out from its highest bit down.
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    // Also pads a last partial byte with zero bits; with nothing pending it adds nothing.
    void Flush() {
        if (filled_ > 0) out_.push_back(static_cast<char>(byte_));
        byte_ = 0;
        filled_ = 0;
    }

private:
    void Bit(std::uint32_t bit) {
        byte_ |= bit << filled_;
        if (++filled_ == 8) Flush();
    }
    std::string& out_;
    std::uint32_t byte_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of deflate.
void Symbol(BitWriter& w, int symbol) {
    // Literal 65 goes out as 0x71 in 8 bits, and the end mark 256 as seven zero bits.
    if (symbol < 144) w.Code(0x30 + symbol, 8);
    else if (symbol < 256) w.Code(0x190 + (symbol - 144), 9);
    else if (symbol < 280) w.Code(symbol - 256, 7);
    else w.Code(0xC0 + (symbol - 280), 8);
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kLongestMatch = 258;
constexpr std::size_t kFarthest = 32768;

// Needs length 3 to 258 and distance 1 to 32768, since the searches stop only at a base that fits.
// Length 20 takes base 19, so symbol 269 and the remainder 1 in 2 bits; distance 100 takes base
// 97, so code 13 and the remainder 3 in 5 bits.
void Match(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    Symbol(w, 257 + l);
    w.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    w.Code(static_cast<std::uint32_t>(d), 5);
    w.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One block with the fixed codes; matches at the distances given.
std::string Deflate(const std::vector<std::uint8_t>& data, std::span<const std::size_t> distances) {
    std::string out;
    BitWriter w(out);
    w.Bits(1, 1);  // the last block
    w.Bits(1, 2);  // fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t best = 0, bestDistance = 0;
        for (const std::size_t distance : distances) {
            // A distance beyond i would reach before the start of the data.
            if (distance == 0 || distance > i || distance > kFarthest) continue;
            std::size_t n = 0;
            // A match may be longer than its distance: the decoder copies byte by byte, so
            // distance 1 repeats one byte.
            const std::size_t most = std::min<std::size_t>(kLongestMatch, data.size() - i);
            while (n < most && data[i + n] == data[i + n - distance]) ++n;
            // On a tie the distance listed first wins, so shorter ones belong first.
            if (n > best) {
                best = n;
                bestDistance = distance;
            }
        }
        // Deflate has no match shorter than three bytes.
        if (best >= 3) {
            Match(w, static_cast<int>(best), static_cast<int>(bestDistance));
            i += best;
        } else {
            Symbol(w, data[i]);
            ++i;
        }
    }
    Symbol(w, 256);
    w.Flush();
    return out;
}

void BigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, std::string_view type, std::string_view data) {
    BigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    // Taken only after both appends, which may move the buffer. The checksum covers type and data,
    // not the length.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data() + start);
    BigEndian(out, Crc32(std::span<const std::uint8_t>(bytes, out.size() - start)));
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // The inversions on entry and exit cancel between calls, so passing an earlier result as crc
    // continues that checksum.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
        // result.
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::string Encode(int width, int height, std::span<const std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    // Each row: filter type 0, then red, green and blue of every pixel.
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> raw;
    raw.reserve(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    // A run of one grey, the pixel to the left, the same place a row above.
    const std::size_t distances[] = {1, 3, stride};
    std::string zlib;
    zlib.push_back(0x78);
    zlib.push_back(0x01);
    zlib += Deflate(raw, distances);
    BigEndian(zlib, Adler32(raw));

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    BigEndian(header, static_cast<std::uint32_t>(width));
    BigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters of type 0, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", zlib);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace png
