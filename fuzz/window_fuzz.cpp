// The main window's model on random entry texts and separators: one or two
// clicks (the separators may change between them), then every entry's text
// and the copy text read back. Each click ends, appends at most the header
// and 100000 rows, an error before the header appends nothing, every row has
// the three-column form, old rows keep their click's separators, the copy
// text is the entries' texts with tabs between the columns, and the plot
// shows the last click's rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/main_window.h"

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

void CheckRow(const std::string& row, numtext::NumberSettingsRecord separators) {
    const char decimal = separators.DecimalSeparator, thousand = separators.ThousandSeparator;
    // " | " splits the row unambiguously unless a separator is a blank or a bar.
    if (decimal == ' ' || decimal == '|' || thousand == ' ' || thousand == '|') return;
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

window::FieldTexts Fields(fuzz::Input& input) {
    window::FieldTexts in;
    for (std::string* field : {&in.a, &in.b, &in.c, &in.x1, &in.x2, &in.sw}) *field = input.Text();
    return in;
}

// The kinds of error a click may raise; anything else is a fault.
struct Outcome {
    bool failed = false;
    bool beforeHeader = false;  // an error that must leave nothing appended
};

Outcome Click(window::MainWindow& model, const window::FieldTexts& in) {
    Outcome out;
    try {
        model.Click(in);
    } catch (const numtext::ConversionError&) {
        out = {true, true};
    } catch (const table::StepWidthError&) {
        out = {true, true};
    } catch (const table::OverflowError&) {
        out.failed = true;
    } catch (const table::InvalidOperationError&) {
        out.failed = true;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    window::MainWindow model;
    std::size_t told = 0;
    model.SetChangeHandler([&told](const window::Changes&) { ++told; });

    // Each click's separators and the entries it appended.
    std::vector<numtext::NumberSettingsRecord> separators;
    std::vector<std::size_t> appended;
    const int clicks = 1 + (input.Byte() & 1);
    for (int k = 0; k < clicks; ++k) {
        input.UseSeparators();
        const std::size_t before = model.Rows().Count();
        const std::size_t toldBefore = told;
        const Outcome outcome = Click(model, Fields(input));
        const std::size_t added = model.Rows().Count() - before;
        if (told != toldBefore + 1) Fail("a click told its changes other than once");
        if (outcome.beforeHeader && added != 0) Fail("rows appended before a read or step width error");
        if (added > static_cast<std::size_t>(table::kMaxRows) + 1) Fail("more than 100001 entries in one click");
        if (!outcome.failed && added == 0) Fail("a click without an error appended nothing");
        if (added > 0 && model.PlotTable().RowCount() != added - 1) Fail("the plot does not show the click's rows");
        if (added == 0 && model.PlotTable().RowCount() != 0) Fail("the plot shows rows of an earlier click");
        separators.push_back(numtext::NumberSettings);
        appended.push_back(added);
    }

    // Every entry's text read back after the last click, in its own click's separators.
    std::string expectedCopy;
    std::size_t entry = 0;
    for (std::size_t k = 0; k < appended.size(); ++k) {
        for (std::size_t r = 0; r < appended[k]; ++r, ++entry) {
            const std::string text = model.Rows().Text(entry);
            if (r == 0) {
                if (text != table::kHeader) Fail("a table does not begin with the header");
                // Under its name line, the legend's equation of the table.
                expectedCopy += model.TableEquation(model.Rows().TableOf(entry)) + "\nx\ty\tm\n";
                continue;
            }
            CheckRow(text, separators[k]);
            // A number text never holds " | ": the copy's cells are the row's columns.
            std::string line = text;
            for (std::size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ", at + 1))
                line.replace(at, 3, "\t");
            expectedCopy += line + '\n';
        }
    }
    if (entry != model.Rows().Count()) Fail("entries the clicks did not append");
    const std::optional<std::string> copy = model.CopyText();
    if (copy.has_value() == expectedCopy.empty()) Fail("a copy of an empty list, or none of a full one");
    if (copy && *copy != expectedCopy) Fail("the copy text is not the entries' texts");
    return 0;
}
