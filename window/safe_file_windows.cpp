// The safe save's file access on Windows: the temporary file is flushed
// with FlushFileBuffers, then moved over the target with MoveFileExW, which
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

namespace parts {

namespace {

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

[[noreturn]] void FailWithLastError(const std::string& target) { Fail(target, static_cast<int>(::GetLastError())); }

}  // namespace

int NoNameCode() { return ERROR_PATH_NOT_FOUND; }

// MoveFileExW is not trusted with it: whether it replaces a read-only file
// differs between versions of Windows and its emulations.
void RefuseReadOnlyTarget(const std::string& target) {
    const DWORD attributes = ::GetFileAttributesW(Wide(target, target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Fail(target, ERROR_ACCESS_DENIED);
    }
}

struct Temporary::File {
    const std::string& target;
    std::wstring wideTarget;
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool placed = false;
};

Temporary::Temporary(const std::string& target, const Fault& fault) : file_(new File{target, Wide(target, target)}) {
    File& f = *file_;
    const std::string folder = FolderOf(target, "/\\");
    for (int attempt = 0;; ++attempt) {
        if (const int code = Injected(fault, Step::Create)) Fail(target, code);
        f.name = Wide(TemporaryName(folder), target);
        // No sharing: nobody else reads a file that is not yet whole.
        f.handle = ::CreateFileW(f.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f.handle != INVALID_HANDLE_VALUE) break;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt + 1 == kNameAttempts) {
            Fail(target, static_cast<int>(error));
        }
    }
}

Temporary::~Temporary() {
    if (file_->handle != INVALID_HANDLE_VALUE) ::CloseHandle(file_->handle);
    if (!file_->placed) ::DeleteFileW(file_->name.c_str());
}

void Temporary::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes at most 4 GiB less one byte at a time.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file_->handle, bytes.data(), chunk, &written, nullptr)) FailWithLastError(file_->target);
        bytes.remove_prefix(written);
    }
}

void Temporary::FlushAndClose() {
    if (!::FlushFileBuffers(file_->handle)) FailWithLastError(file_->target);
    const HANDLE handle = file_->handle;
    file_->handle = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) FailWithLastError(file_->target);
}

// A target that another program holds open without sharing (a spreadsheet
// its CSV) fails here with the system's sharing violation.
void Temporary::Replace() {
    if (!::MoveFileExW(file_->name.c_str(), file_->wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        FailWithLastError(file_->target);
    }
    file_->placed = true;
}

}  // namespace parts

namespace {

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                          nullptr);
    return utf8;
}

}  // namespace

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
