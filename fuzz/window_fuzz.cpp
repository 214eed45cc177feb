// AppendSlopeTable on random entry texts and separators: it ends, appends at
// most the header and 100000 rows, every row has the three-column form, an
// error before the header leaves nothing appended, and running the same
// inputs again gives the same rows and the same error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "numtext/numtext.h"
#include "table/slope_table.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One number as the writer produces it: "Nan", "+Inf", "-Inf", or an
// optional minus, digits and thousands separators, the decimal separator
// and two digits.
bool IsNumberText(std::string_view s, char decimal, char thousand) {
    if (s == "Nan" || s == "+Inf" || s == "-Inf") return true;
    if (s.size() < 4) return false;
    const std::size_t point = s.size() - 3;
    if (s[point] != decimal || !IsDigit(s[point + 1]) || !IsDigit(s[point + 2])) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i >= point || !IsDigit(s[i])) return false;
    for (; i < point; ++i) {
        if (!IsDigit(s[i]) && !(thousand != '\0' && s[i] == thousand)) return false;
    }
    return true;
}

struct Outcome {
    std::vector<std::string> rows;
    std::string error;  // empty when the table was built
    bool beforeHeader = false;  // an error that must leave nothing appended
};

Outcome Run(const table::SlopeInputs& in) {
    Outcome out;
    try {
        table::AppendSlopeTable(in, [&out](const std::string& row) {
            if (out.rows.size() > static_cast<std::size_t>(table::kMaxRows)) Fail("more than 100001 entries");
            out.rows.push_back(row);
        });
    } catch (const numtext::ConversionError& e) {
        out.error = e.message();
        out.beforeHeader = true;
    } catch (const table::StepWidthError& e) {
        out.error = e.what();
        out.beforeHeader = true;
    } catch (const table::OverflowError& e) {
        out.error = e.what();
    } catch (const table::InvalidOperationError& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    input.UseSeparators();
    table::SlopeInputs in;
    in.a = input.Text();
    in.b = input.Text();
    in.c = input.Text();
    in.x1 = input.Text();
    in.x2 = input.Text();
    in.sw = input.Text();

    const Outcome first = Run(in);
    if (first.beforeHeader && !first.rows.empty()) Fail("rows appended before a read or step width error");
    if (!first.rows.empty() && first.rows[0] != table::kHeader) Fail("first entry is not the header");

    const char decimal = numtext::NumberSettings.DecimalSeparator;
    const char thousand = numtext::NumberSettings.ThousandSeparator;
    // " | " splits the row unambiguously unless a separator is a blank or a bar.
    const bool checkShape = decimal != ' ' && decimal != '|' && thousand != ' ' && thousand != '|';
    for (std::size_t r = 1; checkShape && r < first.rows.size(); ++r) {
        const std::string& row = first.rows[r];
        const std::size_t bar1 = row.find(" | ");
        const std::size_t bar2 = bar1 == std::string::npos ? bar1 : row.find(" | ", bar1 + 3);
        if (bar2 == std::string::npos || row.find(" | ", bar2 + 3) != std::string::npos) Fail("not three columns");
        const std::string_view v(row);
        if (!IsNumberText(v.substr(0, bar1), decimal, thousand) ||
            !IsNumberText(v.substr(bar1 + 3, bar2 - bar1 - 3), decimal, thousand) ||
            !IsNumberText(v.substr(bar2 + 3), decimal, thousand)) {
            Fail("a column is not a number text");
        }
    }

    if (first.rows.size() <= 1000) {
        const Outcome again = Run(in);
        if (again.rows != first.rows || again.error != first.error) Fail("same inputs, different table");
    }
    return 0;
}
