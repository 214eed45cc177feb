// WriteNumber on random bit patterns and separators, against the exact
// reference writer.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numtext/bit_cast.h"
#include "fuzz/fuzz_input.h"
#include "numtext/numtext.h"
#include "numtext/tests/exact_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    std::uint32_t pattern = 0;
    // The first byte ends up on top: bytes 3F 80 00 00 give 0x3F800000, which is 1.0f. NaNs,
    // infinities and subnormals are reachable too.
    for (int i = 0; i < 4; ++i) pattern = pattern << 8 | input.Byte();
    // Must precede both writes: WriteNumber is handed only the value, while the reference gets the
    // separators from NumberSettings as arguments.
    input.UseSeparators();
    const float value = numtext::BitCast<float>(pattern);

    const std::string fast = numtext::WriteNumber(value);
    const std::string exact = numtext::reference::WriteNumberExact(value, numtext::NumberSettings.DecimalSeparator,
                                                                   numtext::NumberSettings.ThousandSeparator);
    if (fast != exact) {
        // %s stops at a NUL separator, so the separators are also printed as numbers.
        std::fprintf(stderr, "pattern %08x separators %d %d: \"%s\" != \"%s\"\n", pattern,
                     numtext::NumberSettings.DecimalSeparator, numtext::NumberSettings.ThousandSeparator,
                     fast.c_str(), exact.c_str());
        std::abort();
    }
    return 0;
}
