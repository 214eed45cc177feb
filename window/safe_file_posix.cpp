// The safe save's file access on Linux and other POSIX systems: the
// temporary file is fsync'ed, then renamed over the target, which replaces
// it in one step.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "window/safe_file.h"
#include "window/safe_file_parts.h"

namespace safe_file {

namespace parts {

namespace {

// Makes the rename itself durable. The target is already replaced when this
// runs, so a failure here is not reported: the new file is in place and
// whole, only a crash in the next moments could still bring back the old.
void FlushFolder(const std::string& target) {
    const std::string folder = FolderOf(target, "/");
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

int NoNameCode() { return ENOENT; }

// As Qt's QSaveFile decides: the rename needs only the folder's permission,
// so the file's own is asked of the system first.
void RefuseReadOnlyTarget(const std::string& target) {
    if (::access(target.c_str(), W_OK) == 0 || errno == ENOENT) return;
    Fail(target, errno);
}

struct Temporary::File {
    const std::string& target;
    std::string name;
    int fd = -1;
    bool placed = false;
};

Temporary::Temporary(const std::string& target, const Fault& fault) : file_(new File{target, {}}) {
    File& f = *file_;
    const std::string folder = FolderOf(target, "/");
    for (int attempt = 0;; ++attempt) {
        if (const int code = Injected(fault, Step::Create)) Fail(target, code);
        f.name = TemporaryName(folder);
        // 0666 less the umask, like any new file; an existing target's own
        // permissions are taken over below.
        f.fd = ::open(f.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd >= 0) break;
        if (errno != EEXIST || attempt + 1 == kNameAttempts) Fail(target, errno);
    }
    // A file that replaces another keeps that one's permissions.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(f.fd, old.st_mode & 07777) != 0) {
        const int code = errno;
        ::close(f.fd);
        ::unlink(f.name.c_str());
        Fail(target, code);
    }
}

Temporary::~Temporary() {
    if (file_->fd >= 0) ::close(file_->fd);
    if (!file_->placed) ::unlink(file_->name.c_str());
}

void Temporary::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file_->fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(file_->target, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void Temporary::FlushAndClose() {
    if (::fsync(file_->fd) != 0) Fail(file_->target, errno);
    const int fd = file_->fd;
    file_->fd = -1;
    if (::close(fd) != 0) Fail(file_->target, errno);
}

void Temporary::Replace() {
    if (::rename(file_->name.c_str(), file_->target.c_str()) != 0) Fail(file_->target, errno);
    file_->placed = true;
    FlushFolder(file_->target);
}

}  // namespace parts

namespace {

// strerror_r in whichever form the C library has: GNU's returns the text,
// POSIX's (musl's, the browser build's) fills the buffer and returns 0.
[[maybe_unused]] std::string ReasonFrom(const char* text, const char*) { return text != nullptr ? text : ""; }
[[maybe_unused]] std::string ReasonFrom(int result, const char* buffer) { return result == 0 ? buffer : ""; }

}  // namespace

std::string SystemReason(int code) {
    char buffer[256] = "";
    std::string reason = ReasonFrom(::strerror_r(code, buffer, sizeof buffer), buffer);
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

int DiskFullCode() { return ENOSPC; }
int AccessDeniedCode() { return EACCES; }

}  // namespace safe_file
