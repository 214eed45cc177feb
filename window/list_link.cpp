#include "window/list_link.h"

#include <array>
#include <optional>

namespace list_link {

namespace {

// The bytes that stand for themselves: those encodeURIComponent leaves as
// they are, less the two that part the clicks and the texts.
constexpr std::array<bool, 256> MakeLiteralTable() {
    std::array<bool, 256> literal{};
    for (int c = 'A'; c <= 'Z'; ++c) literal[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) literal[c] = true;
    for (int c = '0'; c <= '9'; ++c) literal[c] = true;
    for (const char c : std::string_view("-_.*'()")) literal[static_cast<unsigned char>(c)] = true;
    return literal;
}
constexpr std::array<bool, 256> kLiteral = MakeLiteralTable();

constexpr char kClickMark = '~';
constexpr char kTextMark = '!';
constexpr char kHex[] = "0123456789ABCDEF";

void Put(unsigned char byte, std::string& out) {
    if (kLiteral[byte]) {
        out += static_cast<char>(byte);
        return;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a text from the front of rest: literal bytes and escapes up to a
// mark or the end. Nothing for a byte that is neither.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ == text_.size(); }
    bool Next(char mark) const { return !AtEnd() && text_[at_] == mark; }
    bool Take(char mark) {
        if (AtEnd() || text_[at_] != mark) return false;
        ++at_;
        return true;
    }
    // One byte, literal or escaped.
    std::optional<unsigned char> Byte() {
        if (AtEnd()) return std::nullopt;
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (kLiteral[c]) {
            ++at_;
            return c;
        }
        if (c != '%' || text_.size() - at_ < 3) return std::nullopt;
        const int high = HexValue(text_[at_ + 1]), low = HexValue(text_[at_ + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        at_ += 3;
        return static_cast<unsigned char>(high * 16 + low);
    }
    // A text: bytes up to the next mark or the end.
    std::optional<std::string> Text() {
        std::string text;
        while (!AtEnd() && text_[at_] != kTextMark && text_[at_] != kClickMark) {
            const std::optional<unsigned char> byte = Byte();
            if (!byte) return std::nullopt;
            text += static_cast<char>(*byte);
        }
        return text;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A separator is one printable ASCII character.
std::optional<char> Separator(Cursor& cursor) {
    const std::optional<unsigned char> byte = cursor.Byte();
    if (!byte || *byte < 0x20 || *byte > 0x7E) return std::nullopt;
    return static_cast<char>(*byte);
}

std::optional<Click> ReadClick(Cursor& cursor) {
    Click click;
    const std::optional<char> decimal = Separator(cursor);
    const std::optional<char> thousand = decimal ? Separator(cursor) : std::nullopt;
    if (!thousand) return std::nullopt;
    click.separators = {*decimal, *thousand};
    for (std::string* text : {&click.texts.a, &click.texts.b, &click.texts.c, &click.texts.x1, &click.texts.x2,
                              &click.texts.sw}) {
        if (!cursor.Take(kTextMark)) return std::nullopt;
        std::optional<std::string> read = cursor.Text();
        if (!read) return std::nullopt;
        *text = std::move(*read);
    }
    return click;
}

// The version tag's number: 1 for this one, nothing for no tag at all.
// "kb" with digits of a later version reads as the greatest number.
std::optional<unsigned> Version(std::string_view text, std::size_t& end) {
    if (text.substr(0, 2) != "kb") return std::nullopt;
    std::size_t at = 2;
    unsigned version = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        version = version >= 100000 ? version : version * 10 + static_cast<unsigned>(text[at] - '0');
        ++at;
    }
    if (at == 2 || (at < text.size() && text[at] != kClickMark)) return std::nullopt;
    end = at;
    return version;
}

// "10.000.000": the count in the window's German texts.
std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, '.');
    return digits;
}

}  // namespace

std::string Write(const std::vector<Click>& clicks) {
    std::string out(kVersionTag);
    for (const Click& click : clicks) {
        out += kClickMark;
        Put(static_cast<unsigned char>(click.separators.DecimalSeparator), out);
        Put(static_cast<unsigned char>(click.separators.ThousandSeparator), out);
        for (const std::string* text : {&click.texts.a, &click.texts.b, &click.texts.c, &click.texts.x1,
                                        &click.texts.x2, &click.texts.sw}) {
            out += kTextMark;
            for (const char c : *text) Put(static_cast<unsigned char>(c), out);
        }
    }
    return out;
}

Reading Read(std::string_view text) {
    Reading reading;
    std::size_t tagEnd = 0;
    const std::optional<unsigned> version = Version(text.substr(0, kMaxBytes), tagEnd);
    if (!version || *version == 0) {
        reading.fault = Fault::Malformed;
        return reading;
    }
    if (*version > 1) {
        reading.fault = Fault::Newer;
        return reading;
    }
    // A text too long is read up to its last click that ends within the
    // limit: every click begins with a mark that no text holds.
    std::string_view readable = text;
    bool cut = false;
    if (text.size() > kMaxBytes) {
        const std::size_t last = text.substr(0, kMaxBytes + 1).rfind(kClickMark);
        readable = text.substr(0, last == std::string_view::npos || last < tagEnd ? tagEnd : last);
        cut = true;
    }
    Cursor cursor(readable.substr(tagEnd));
    while (!cursor.AtEnd()) {
        if (reading.clicks.size() == kMaxClicks) {
            reading.fault = Fault::TooManyClicks;
            return reading;
        }
        std::optional<Click> click = cursor.Take(kClickMark) ? ReadClick(cursor) : std::nullopt;
        // A click ends where the next one begins, or with the text.
        if (!click || !(cursor.AtEnd() || cursor.Next(kClickMark))) {
            reading.fault = Fault::Malformed;
            return reading;
        }
        reading.clicks.push_back(std::move(*click));
    }
    if (cut) reading.fault = Fault::TooLong;
    return reading;
}

std::string LeftOutLine(const Restored& restored) {
    std::string why;
    switch (restored.fault) {
    case Fault::None: return {};
    case Fault::Malformed: why = "er enthält dort Zeichen, die nicht zu einem Link von Kurvenblick gehören"; break;
    case Fault::Newer: return "Der Link stammt aus einer neueren Fassung von Kurvenblick und wurde nicht gelesen; die Liste ist leer.";
    case Fault::TooLong: why = "er ist länger als " + Grouped(kMaxBytes / 1024) + " KB"; break;
    case Fault::TooManyClicks: why = "er enthält mehr als " + Grouped(kMaxClicks) + " Berechnungen"; break;
    case Fault::TooManyRows: why = "die Tabellen hätten zusammen mehr als " + Grouped(kMaxRows) + " Zeilen"; break;
    case Fault::NoTable: why = "die " + std::to_string(restored.clicks + 1) + ". Berechnung ergibt keine Tabelle"; break;
    case Fault::OutOfMemory: why = "der Speicher reichte für die weiteren Zeilen nicht"; break;
    }
    if (restored.clicks == 0) return "Der Link war nicht lesbar (" + why + "); die Liste ist leer.";
    return "Der Link war nur bis zur " + std::to_string(restored.clicks) + ". Berechnung lesbar (" + why +
           "); was danach kam, fehlt in der Liste.";
}

}  // namespace list_link
