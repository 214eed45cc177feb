// UTF-8 -> UTF-16 for the text a platform hands over in UTF-8 (a locale's
// separators).
#pragma once

#include <string>
#include <string_view>

namespace numtext {

// The UTF-16 form of utf8. What is not well-formed UTF-8 becomes U+FFFD, one
// for each maximal subpart: a byte that cannot begin a sequence, or the
// longest start of a well-formed sequence that the next byte (or the end of
// the text) breaks off, which is then taken as the start of what follows.
// So an overlong form, an encoded surrogate or a value above U+10FFFF gives
// one U+FFFD per byte, and a truncated sequence one for all of its bytes.
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace numtext
