// The safe save on Linux and other POSIX systems: the temporary file is
// fsync'ed, then renamed over the target, which replaces it in one step.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "window/safe_file.h"
#include "window/safe_file_parts.h"

namespace safe_file {

namespace {

using parts::Fail;
using parts::Injected;

// The temporary file: removed again unless it was put in the target's place.
class Temporary {
public:
    Temporary(const std::string& target, const Fault& fault) : target_(target) {
        const std::string folder = parts::FolderOf(target, "/");
        for (int attempt = 0;; ++attempt) {
            if (const int code = Injected(fault, Step::Create)) Fail(target_, code);
            name_ = parts::TemporaryName(folder);
            // 0666 less the umask, like any new file; an existing target's
            // own permissions are taken over below.
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) break;
            if (errno != EEXIST || attempt + 1 == parts::kNameAttempts) Fail(target_, errno);
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!placed_) ::unlink(name_.c_str());
    }

    // A file that replaces another keeps that one's permissions.
    void TakePermissionsOfTarget() {
        struct stat old;
        if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0) {
            Fail(target_, errno);
        }
    }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                Fail(target_, errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void FlushAndClose() {
        if (::fsync(fd_) != 0) Fail(target_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(target_, errno);
    }

    void Replace() {
        if (::rename(name_.c_str(), target_.c_str()) != 0) Fail(target_, errno);
        placed_ = true;
    }

private:
    const std::string& target_;
    std::string name_;
    int fd_ = -1;
    bool placed_ = false;
};

// Makes the rename itself durable. The target is already replaced when this
// runs, so a failure here is not reported: the new file is in place and
// whole, only a crash in the next moments could still bring back the old.
void FlushFolder(const std::string& target) {
    const std::string folder = parts::FolderOf(target, "/");
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Save(const std::string& path, const std::function<bool(window::Output&)>& write, const Fault& fault) {
    // No name at all: refused as the system refuses it, before the temporary
    // file would go into the current folder.
    if (path.empty()) Fail(path, ENOENT);
    Temporary file(path, fault);
    file.TakePermissionsOfTarget();
    parts::TemporaryOutput output(file, path, fault);
    if (!write(output)) return false;
    if (const int code = Injected(fault, Step::Flush)) Fail(path, code);
    file.FlushAndClose();
    if (const int code = Injected(fault, Step::Replace)) Fail(path, code);
    file.Replace();
    FlushFolder(path);
    return true;
}

std::string SystemReason(int code) {
    // strerror_r in whichever form the C library has: GNU returns the text,
    // POSIX fills the buffer.
    char buffer[256] = "";
    const auto result = ::strerror_r(code, buffer, sizeof buffer);
    if constexpr (std::is_same_v<std::remove_cv_t<decltype(result)>, char*>) {
        return result;
    } else {
        return result == 0 ? buffer : "error " + std::to_string(code);
    }
}

int DiskFullCode() { return ENOSPC; }
int AccessDeniedCode() { return EACCES; }

}  // namespace safe_file
