#include "window/safe_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

#include "window/safe_file_parts.h"

namespace safe_file {

SaveError::SaveError(std::string path, int code, std::string reason)
    : std::runtime_error("Cannot save \"" + path + "\": " + reason),
      path_(std::move(path)),
      code_(code),
      reason_(std::move(reason)) {}

namespace parts {

std::string FolderOf(std::string_view path, std::string_view separators) {
    const std::size_t last = path.find_last_of(separators);
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

namespace {

// Differs between processes and between the saves of one process, so that
// two programs saving into one folder at once do not pick the same name.
std::uint64_t NextNameNumber() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (std::uint64_t{device()} << 32 ^ device()) ^ now;
    }();
    static std::atomic<std::uint64_t> count{0};
    // A multiplication by an odd constant spreads consecutive counts over all 64 bits.
    return seed ^ (count.fetch_add(1) + 1) * 0x9E3779B97F4A7C15u;
}

}  // namespace

std::string TemporaryName(const std::string& folder) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t number = NextNameNumber();
    std::string name = folder + ".kurvenblick-";
    for (int i = 0; i < 16; ++i, number >>= 4) name += kHex[number & 15];
    return name + ".tmp";
}

}  // namespace parts

using parts::Fail;
using parts::Injected;

Writer::Writer(std::string path, Fault fault) : path_(std::move(path)), fault_(std::move(fault)) {
    // No name at all: refused as the system refuses it, before the temporary
    // file would go into the current folder.
    if (path_.empty()) Fail(path_, parts::NoNameCode());
    // Before anything is written: a long save would fail only at its end.
    parts::RefuseReadOnlyTarget(path_);
    file_ = std::make_unique<parts::Temporary>(path_, fault_);
}

Writer::~Writer() = default;

void Writer::Write(std::string_view bytes) {
    if (const int code = Injected(fault_, Step::Write)) Fail(path_, code);
    file_->Write(bytes);
}

void Writer::Commit() {
    if (const int code = Injected(fault_, Step::Flush)) Fail(path_, code);
    file_->FlushAndClose();
    if (const int code = Injected(fault_, Step::Replace)) Fail(path_, code);
    file_->Replace();
}

namespace {

// What the writer writes to: each block goes to the temporary file.
class WriterOutput final : public window::Output {
public:
    explicit WriterOutput(Writer& writer) : writer_(writer) {}
    void Write(std::string_view bytes) override { writer_.Write(bytes); }

private:
    Writer& writer_;
};

}  // namespace

bool Save(const std::string& path, const std::function<bool(window::Output&)>& write, const Fault& fault) {
    Writer writer(path, fault);
    WriterOutput output(writer);
    if (!write(output)) return false;
    writer.Commit();
    return true;
}

}  // namespace safe_file
