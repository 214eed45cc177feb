// Where a saved file's bytes go: the safe file while saving, a string in the
// tests. Writers hand their bytes over in blocks, so that a big list never
// needs to be held as text all at once.
#pragma once

#include <string>
#include <string_view>

namespace window {

class Output {
public:
    virtual ~Output() = default;
    // Takes all of bytes or raises (a write that fails raises safe_file::SaveError).
    virtual void Write(std::string_view bytes) = 0;
};

// Collects everything in one string.
class StringOutput final : public Output {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

}  // namespace window
