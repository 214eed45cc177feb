// The safe save on Windows: the temporary file is flushed with
// FlushFileBuffers, then moved over the target with MoveFileExW, which
// replaces it and returns only once the move is on disk.

// No min and max macros: std::min is used below.
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "window/safe_file.h"
#include "window/safe_file_parts.h"

namespace safe_file {

namespace {

using parts::Fail;
using parts::Injected;

// UTF-8 -> UTF-16; a path that is no UTF-8 fails like a name the system refuses.
std::wstring Wide(const std::string& path, const std::string& target) {
    if (path.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                                             nullptr, 0);
    if (length == 0) Fail(target, static_cast<int>(::GetLastError()));
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(),
                          length);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                          nullptr);
    return utf8;
}

[[noreturn]] void FailWithLastError(const std::string& target) { Fail(target, static_cast<int>(::GetLastError())); }

// The temporary file: deleted again unless it was put in the target's place.
class Temporary {
public:
    Temporary(const std::string& target, const Fault& fault) : target_(target), wideTarget_(Wide(target, target)) {
        const std::string folder = parts::FolderOf(target, "/\\");
        for (int attempt = 0;; ++attempt) {
            if (const int code = Injected(fault, Step::Create)) Fail(target_, code);
            name_ = Wide(parts::TemporaryName(folder), target_);
            // No sharing: nobody else reads a file that is not yet whole.
            handle_ = ::CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) break;
            const DWORD error = ::GetLastError();
            if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt + 1 == parts::kNameAttempts) {
                Fail(target_, static_cast<int>(error));
            }
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        if (!placed_) ::DeleteFileW(name_.c_str());
    }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            // WriteFile takes at most 4 GiB less one byte at a time.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) FailWithLastError(target_);
            bytes.remove_prefix(written);
        }
    }

    void FlushAndClose() {
        if (!::FlushFileBuffers(handle_)) FailWithLastError(target_);
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!::CloseHandle(handle)) FailWithLastError(target_);
    }

    // A target that another program holds open without sharing (a
    // spreadsheet its CSV) fails here with the system's sharing violation.
    void Replace() {
        if (!::MoveFileExW(name_.c_str(), wideTarget_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            FailWithLastError(target_);
        }
        placed_ = true;
    }

private:
    const std::string& target_;
    std::wstring wideTarget_;
    std::wstring name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool placed_ = false;
};

}  // namespace

bool Save(const std::string& path, const std::function<bool(window::Output&)>& write, const Fault& fault) {
    // No name at all: refused as the system refuses it, before the temporary
    // file would go into the current folder.
    if (path.empty()) Fail(path, ERROR_PATH_NOT_FOUND);
    Temporary file(path, fault);
    parts::TemporaryOutput output(file, path, fault);
    if (!write(output)) return false;
    if (const int code = Injected(fault, Step::Flush)) Fail(path, code);
    file.FlushAndClose();
    if (const int code = Injected(fault, Step::Replace)) Fail(path, code);
    file.Replace();
    return true;
}

std::string SystemReason(int code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "error " + std::to_string(code);
    std::wstring_view reason(text, length);
    // The system's texts end in a line break.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) {
        reason.remove_suffix(1);
    }
    std::string utf8 = Utf8(reason);
    ::LocalFree(text);
    return utf8;
}

int DiskFullCode() { return ERROR_DISK_FULL; }
int AccessDeniedCode() { return ERROR_ACCESS_DENIED; }

}  // namespace safe_file
