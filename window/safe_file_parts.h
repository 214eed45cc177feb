// What the platforms' safe saves share.
#pragma once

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

// What the writer writes to: each block goes to the platform's temporary
// file (File::Write), after the fault's answer for a write.
template <class File>
class TemporaryOutput final : public window::Output {
public:
    TemporaryOutput(File& file, const std::string& target, const Fault& fault)
        : file_(file), target_(target), fault_(fault) {}
    void Write(std::string_view bytes) override {
        if (const int code = Injected(fault_, Step::Write)) Fail(target_, code);
        file_.Write(bytes);
    }

private:
    File& file_;
    const std::string& target_;
    const Fault& fault_;
};

}  // namespace safe_file::parts
