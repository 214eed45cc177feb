// UTF-8 inside the program, UTF-16 at every Win32 call.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// MultiByteToWideChar treats a zero length as an error, hence the early return. Otherwise one call
// sizes the buffer and the next fills it.
inline std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The reverse of Wide, sized in bytes: U+00B2 is one UTF-16 unit but two bytes here.
inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A window's whole text, however long.
inline std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // The reported length leaves out the terminator that GetWindowTextW writes, hence the extra
    // character.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    // Cuts off the terminator and any surplus, since the reported length may exceed the real one;
    // a failed read yields an empty string.
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace win32
