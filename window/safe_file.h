// Saving a file so that it is never half-written: the contents go into a
// temporary file in the target's folder, which is flushed to disk and only
// then put in the target's place. After any failure, and when the writer
// gives up, the old file stays as it was and no temporary file is left.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "window/output.h"

namespace safe_file {

// A failure of the system's: what() names the file and the system's own
// reason, e.g. `Cannot save "/home/a/Tabelle.csv": No space left on device`.
class SaveError : public std::runtime_error {
public:
    SaveError(std::string path, int code, std::string reason);
    const std::string& Path() const noexcept { return path_; }
    // errno, or on Windows the code of GetLastError.
    int Code() const noexcept { return code_; }
    // The system's text for the code (strerror, FormatMessageW).
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string path_;
    int code_;
    std::string reason_;
};

// The steps of a save, for a test to make one of them fail.
enum class Step {
    Create,   // the temporary file
    Write,    // every block of contents
    Flush,    // to disk
    Replace,  // the temporary file becomes the target
};
// Called before each step; returns 0 to let the step run, or the system
// error code (as SaveError::Code) the step then fails with, as if the
// system had answered it: a full disk, a folder that cannot be written, ...
using Fault = std::function<int(Step)>;

// Writes the file path (UTF-8) with the contents that write puts into its
// output. write returns false to give up (the user cancelled): the target
// is then left as it was, and Save returns false. Every failure raises
// SaveError; an exception out of write is passed on, after the temporary
// file is gone.
bool Save(const std::string& path, const std::function<bool(window::Output&)>& write, const Fault& fault = {});

namespace parts {
class Temporary;
}

// The same save a piece at a time, for a caller that writes each piece in
// a step of its own: the constructor makes the temporary file (a failure
// raises SaveError, as every step does), Commit puts it in the target's
// place; a Writer gone without Commit leaves the old file as it was and no
// temporary file.
class Writer {
public:
    explicit Writer(std::string path, Fault fault = {});
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    std::string path_;
    Fault fault_;
    std::unique_ptr<parts::Temporary> file_;
};

// The system's text for an error code, UTF-8, without a trailing line break.
std::string SystemReason(int code);
// The code of a full disk: ENOSPC, on Windows ERROR_DISK_FULL.
int DiskFullCode();
// The code of a folder that may not be written: EACCES, on Windows ERROR_ACCESS_DENIED.
int AccessDeniedCode();

}  // namespace safe_file
