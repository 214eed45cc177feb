// What the platforms' safe saves share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "window/output.h"
#include "window/safe_file.h"

namespace safe_file::parts {

// The folder part of path with its last separator ("dir/" of "dir/a.csv"),
// or "" for a bare name, which lies in the current folder.
std::string FolderOf(std::string_view path, std::string_view separators);

// A fresh name for a temporary file in folder (as FolderOf gives it). It
// does not grow with the target's name, which may already be as long as the
// system allows; the leading dot hides it from a folder listing on Linux.
std::string TemporaryName(const std::string& folder);

// How many names Save tries before it gives up on a folder where each one
// is taken.
inline constexpr int kNameAttempts = 16;

// The fault's answer for step, 0 without a fault.
inline int Injected(const Fault& fault, Step step) { return fault ? fault(step) : 0; }

[[noreturn]] inline void Fail(const std::string& path, int code) { throw SaveError(path, code, SystemReason(code)); }

// The platform's side of a save (safe_file_posix.cpp, safe_file_windows.cpp).

// The code a save of no name at all fails with, as the system refuses it.
int NoNameCode();

// Fails as the system refuses it when target exists and may not be written
// by this user (a file made read-only): renaming over it would replace it all
// the same, and the file the user protected would be gone.
void RefuseReadOnlyTarget(const std::string& target);

// The temporary file in the target's folder, created by the constructor
// (after the fault's answer for Step::Create): removed again unless Replace
// put it in the target's place. A failure raises SaveError naming target.
class Temporary {
public:
    Temporary(const std::string& target, const Fault& fault);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    void Write(std::string_view bytes);
    // To disk, and closed.
    void FlushAndClose();
    // The temporary file becomes the target, in one step.
    void Replace();

private:
    struct File;
    std::unique_ptr<File> file_;
};

}  // namespace safe_file::parts
