// Helpers shared by the fuzz targets: turning the first input bytes into
// separators, and the rest into texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "numtext/numtext.h"

namespace fuzz {

// Separators as locales give them, plus every other ASCII byte now and then.
inline char PickSeparator(std::uint8_t byte) {
    static constexpr char kUsual[] = {'.', ',', ' ', '\'', '-', '\0'};
    if (byte < 192) return kUsual[byte % sizeof kUsual];
    return static_cast<char>(byte & 0x7F);
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }
    void UseSeparators() {
        numtext::NumberSettings.DecimalSeparator = PickSeparator(Byte());
        numtext::NumberSettings.ThousandSeparator = PickSeparator(Byte());
    }
    // The next text: up to the next 0xFF byte (which cannot occur in
    // UTF-8), or the rest of the input.
    std::string Text() {
        const std::size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != 0xFF) ++pos_;
        std::string text(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        if (pos_ < size_) ++pos_;
        return text;
    }
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
