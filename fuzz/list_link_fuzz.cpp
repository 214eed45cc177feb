// The list's link reader on any text: it ends, reads at most its limits,
// what it read writes as a text that reads back the same, every fault has
// its line, and the first clicks read, opened in a window, make at most one
// table each in the separators in force, leave those as they were, and
// hand on the link of the clicks restored.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/numtext.h"
#include "window/list_link.h"
#include "window/main_window.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The clicks opened in a window: only the first few, so that an input of
// many tables of 100000 rows does not spend the run's time on rows.
constexpr std::size_t kOpened = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const list_link::Reading reading = list_link::Read(text);
    if (reading.clicks.size() > list_link::kMaxClicks) Fail("more clicks than the limit");
    for (const list_link::Click& click : reading.clicks)
        for (const char s : {click.separators.DecimalSeparator, click.separators.ThousandSeparator})
            if (s < 0x20 || s > 0x7E) Fail("a separator that is no printable ASCII character");
    // What was read writes as a text that reads back the same.
    const std::string written = list_link::Write(reading.clicks);
    const list_link::Reading again = list_link::Read(written);
    if (written.size() <= list_link::kMaxBytes && (again.fault != list_link::Fault::None || !(again.clicks == reading.clicks)))
        Fail("the clicks read do not read back from their own text");
    if (list_link::LeftOutLine({reading.clicks.size(), reading.fault}).empty() != (reading.fault == list_link::Fault::None))
        Fail("a fault without its line, or a line without a fault");

    // Opened in a window.
    numtext::NumberSettings = {',', '.'};
    const std::vector<list_link::Click> first(reading.clicks.begin(),
                                              reading.clicks.begin() + std::min(reading.clicks.size(), kOpened));
    window::MainWindow model;
    const list_link::Restored restored = model.RestoreLink(list_link::Write(first));
    if (numtext::NumberSettings.DecimalSeparator != ',' || numtext::NumberSettings.ThousandSeparator != '.')
        Fail("the separators in force changed");
    if (restored.clicks > first.size() || model.Rows().TableCount() != restored.clicks)
        Fail("the tables are not the clicks restored");
    if (restored.clicks < first.size() && restored.fault != list_link::Fault::NoTable)
        Fail("a click left out without a table's fault");
    for (std::size_t t = 0; t < model.Rows().TableCount(); ++t) {
        const window::RowsStore::TableInfo table = model.Rows().Table(t);
        if (table.rows > static_cast<std::size_t>(table::kMaxRows)) Fail("a table of more rows than a click makes");
        if (table.separators.DecimalSeparator != ',') Fail("a table not in the separators in force");
    }
    // A list restored hands on its clicks as they were.
    if (model.LinkText() != list_link::Write(std::vector<list_link::Click>(first.begin(), first.begin() + restored.clicks)))
        Fail("the restored list's link is not its clicks'");
    return 0;
}
