// The list as a link's text: written and read back, opened in other
// separators, and texts that are broken, from a later version, too long or
// hostile, read up to their fault and saying what they left out.
#include "window/list_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "numtext/tests/separators_fixture.h"
#include "window/controller.h"
#include "window/main_window.h"

namespace {

using list_link::Click;
using list_link::Fault;
using list_link::Restored;
using separators_fixture::kEnglish;
using separators_fixture::kFrench;
using separators_fixture::kGerman;
using separators_fixture::WithSeparators;

// A click in the window; its error, if any, dropped as the report would after OK.
void ClickIn(window::MainWindow& model, const table::SlopeInputs& texts) {
    try {
        model.Click(texts);
    } catch (const std::exception&) {
    }
}

std::vector<std::string> Texts(const window::MainWindow& model) {
    std::vector<std::string> texts;
    for (std::size_t e = 0; e < model.Rows().Count(); ++e) texts.push_back(model.Rows().Text(e));
    return texts;
}

bool SameBits(const table::SlopeRow& l, const table::SlopeRow& r) { return std::memcmp(&l, &r, sizeof l) == 0; }

TEST(ListLinkText, ReadsBackWhatItWrote) {
    const std::vector<Click> clicks{
        {{"1", "0", "0", "0", "3", "1"}, kGerman},
        {{"-1.234,5", "", " 2 ", "1e3", "Inf", "NaN"}, kEnglish},
        // The marks, the escape sign, markup, UTF-8 and a NUL inside a text.
        {{"a!b", "~", "100%", "<b>&amp;</b>", "\u2212" "1", std::string("1\0x", 3)}, kFrench},
        {{"*", "'", "(", ")", "-_.", "\x7f\t"}, {'!', '~'}},
        {{"", "", "", "", "", ""}, {'%', ' '}},
    };
    const std::string text = list_link::Write(clicks);
    // Only what encodeURIComponent leaves as it is, and escapes.
    for (const char c : text)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.!~*'()%", c) != nullptr) << c;
    const list_link::Reading reading = list_link::Read(text);
    EXPECT_EQ(reading.fault, Fault::None);
    EXPECT_EQ(reading.clicks, clicks);
    // The layout itself, for a link written by an earlier build to read the same.
    EXPECT_EQ(list_link::Write({clicks[0]}), "kb1~%2C.!1!0!0!0!3!1");
    EXPECT_EQ(list_link::Write({}), "kb1");
    // Escapes in either case.
    EXPECT_EQ(list_link::Read("kb1~%2c.!1!0!0!0!3!1").clicks, std::vector<Click>{clicks[0]});
}

class ListLinkWindow : public ::testing::Test {
protected:
    WithSeparators kept_;  // what the tests leave in force is put back
};

TEST_F(ListLinkWindow, OpenedInOtherSeparatorsTheSameNumbersInTheOpenersSeparators) {
    // Three clicks in German, the second ended by an overflow after its first row.
    numtext::NumberSettings = kGerman;
    window::MainWindow german;
    ClickIn(german, {"1", "2", "-3", "-2", "2", "0,5"});
    ClickIn(german, {"1", "0", "0", "1e19", "5e19", "1e19"});
    ClickIn(german, {"0,5", "0", "1234,5", "-1,25", "1", "0,25"});
    // Clicks that make no table leave nothing for the link.
    ClickIn(german, {"abc", "0", "0", "0", "1", "1"});
    ClickIn(german, {"1", "0", "0", "0", "1", "0"});
    ASSERT_EQ(german.Rows().TableCount(), 3u);
    ASSERT_EQ(german.Rows().Table(1).rows, 1u);
    const std::string link = german.LinkText();

    // Opened in English.
    numtext::NumberSettings = kEnglish;
    window::MainWindow opened;
    EXPECT_EQ(opened.RestoreLink(link), (Restored{3, Fault::None}));
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, '.');
    EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, ',');
    // Every number to the bit, the same entries.
    ASSERT_EQ(opened.Rows().Count(), german.Rows().Count());
    for (std::size_t e = 0; e < german.Rows().Count(); ++e) {
        const window::RowsStore::Entry g = german.Rows().At(e), o = opened.Rows().At(e);
        EXPECT_EQ(o.header, g.header) << e;
        EXPECT_TRUE(SameBits(o.numbers, g.numbers)) << e;
        EXPECT_EQ(o.separators.DecimalSeparator, '.') << e;
    }
    // As if typed in English: the same list as those clicks make.
    window::MainWindow english;
    ClickIn(english, {"1", "2", "-3", "-2", "2", "0.5"});
    ClickIn(english, {"1", "0", "0", "1e19", "5e19", "1e19"});
    ClickIn(english, {"0.5", "0", "1234.5", "-1.25", "1", "0.25"});
    EXPECT_EQ(Texts(opened), Texts(english));
    EXPECT_EQ(opened.Rows().Text(1), "-2.00 | -3.00 | -2.00");
    EXPECT_EQ(german.Rows().Text(1), "-2,00 | -3,00 | -2,00");
    EXPECT_EQ(opened.Rows().Text(12), "-1.25 | 1,235.28 | -1.25");
    // The overflowed click's table: its header and its one row.
    EXPECT_EQ(opened.Rows().Table(1).rows, 1u);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(opened.TableName(t), german.TableName(t));
        EXPECT_EQ(opened.TableEquation(t), english.TableEquation(t));
    }
    // The last click's table on the plot, with its key points in English.
    EXPECT_EQ(opened.ShownTable(), std::optional<std::size_t>(2));
    EXPECT_EQ(opened.InfoText("\n"), english.InfoText("\n"));
    // Handed on again, the link keeps the texts as they were typed.
    EXPECT_EQ(opened.LinkText(), link);
    // "Tabelle löschen" empties it.
    opened.Clear();
    EXPECT_EQ(opened.LinkText(), "kb1");
}

// A link of n clicks, each of these texts in English.
std::string Link(std::size_t n, const table::SlopeInputs& texts) {
    return list_link::Write(std::vector<Click>(n, Click{texts, kEnglish}));
}

const table::SlopeInputs kOneRow{"1", "0", "0", "0", "1", "1"};
const std::string kClick = Link(1, kOneRow).substr(3);  // "~.%2C!1!0!0!0!1!1"

std::string Repeated(std::size_t n) {
    std::string text = "kb1";
    text.reserve(3 + n * kClick.size());
    for (std::size_t i = 0; i < n; ++i) text += kClick;
    return text;
}

TEST_F(ListLinkWindow, ABrokenLinkIsReadUpToItsFault) {
    numtext::NumberSettings = kEnglish;
    // A text a little over 64 KB: each click's fields long with blanks the reader trims.
    const std::string blanks(300, ' ');
    const table::SlopeInputs wide{blanks + "1", blanks + "0", blanks + "0", blanks + "0", blanks + "1", blanks + "1"};
    const std::size_t wideLength = Link(1, wide).size() - 3;
    const std::size_t wideFit = (list_link::kMaxBytes - 3) / wideLength;
    const struct Case {
        std::string name, text;
        Restored restored;
    } cases[] = {
        {"empty", "", {0, Fault::Malformed}},
        {"an empty list", "kb1", {0, Fault::None}},
        {"no tag", "hello", {0, Fault::Malformed}},
        {"version 0", "kb0" + kClick, {0, Fault::Malformed}},
        {"a later version", "kb2" + kClick, {0, Fault::Newer}},
        {"a much later version", "kb123456789012" + kClick, {0, Fault::Newer}},
        {"a tag run on", "kb1x" + kClick, {0, Fault::Malformed}},
        {"a text missing", "kb1" + kClick + kClick.substr(0, kClick.size() - 2), {1, Fault::Malformed}},
        {"a text too many", "kb1" + kClick + kClick + "!1", {1, Fault::Malformed}},
        {"a separator missing", "kb1" + kClick + "~.!1!0!0!0!1!1", {1, Fault::Malformed}},
        {"a control separator", "kb1" + kClick + "~%0A%2C!1!0!0!0!1!1", {1, Fault::Malformed}},
        {"markup as it is", "kb1" + kClick + kClick + "~.,!<script>alert(1)</script>!0!0!0!1!1", {2, Fault::Malformed}},
        {"a raw control character", "kb1" + kClick + "~.%2C!1\x01!0!0!0!1!1", {1, Fault::Malformed}},
        {"a broken escape", "kb1~.%2C!%G1!0!0!0!1!1", {0, Fault::Malformed}},
        {"an escape cut off", "kb1" + kClick + "~.%2C!1!0!0!0!1!%3", {1, Fault::Malformed}},
        // Escaped, markup is a text like any other: no number, no table.
        {"markup escaped", "kb1" + kClick + "~.%2C!%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E!0!0!0!1!1", {1, Fault::NoTable}},
        // A billion rows: refused as the click itself refuses it.
        {"a table of a billion rows", "kb1" + kClick + Link(1, {"1", "0", "0", "0", "1e9", "1"}).substr(3), {1, Fault::NoTable}},
        {"over 64 KB", "kb1" + Link(wideFit + 5, wide).substr(3), {wideFit, Fault::TooLong}},
        {"millions of clicks", Repeated(2'000'000), {list_link::kMaxClicks, Fault::TooManyClicks}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window::MainWindow model;
        EXPECT_EQ(model.RestoreLink(c.text), c.restored);
        EXPECT_EQ(model.Rows().TableCount(), c.restored.clicks);
        EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, '.');
        EXPECT_EQ(list_link::LeftOutLine(c.restored).empty(), c.restored.fault == Fault::None);
    }
}

TEST_F(ListLinkWindow, TheRowsRestoredAreBounded) {
    numtext::NumberSettings = kGerman;
    // 101 tables of the most rows a click makes: a hundred of them are restored.
    const table::SlopeInputs most{"1", "0", "0", "0", "100000", "1"};
    window::MainWindow model;
    EXPECT_EQ(model.RestoreLink(Link(101, most)), (Restored{100, Fault::TooManyRows}));
    EXPECT_EQ(model.Rows().Count(), 100u * 100001u);
    EXPECT_EQ(model.Rows().Text(model.Rows().Count() - 1), "99.999,00 | 9.999.800.320,00 | 199.998,09");
    // And such a list is too large for a link of its own once a table more is in it.
    EXPECT_NO_THROW(model.LinkText());
    ClickIn(model, kOneRow);
    EXPECT_THROW(model.LinkText(), window::LinkTooLong);
}

TEST_F(ListLinkWindow, AListOfMoreClicksThanALinkHoldsIsRefused) {
    numtext::NumberSettings = kGerman;
    window::MainWindow model;
    for (std::size_t i = 0; i < list_link::kMaxClicks; ++i) ClickIn(model, kOneRow);
    EXPECT_EQ(list_link::Read(model.LinkText()).clicks.size(), list_link::kMaxClicks);
    ClickIn(model, kOneRow);
    EXPECT_THROW(model.LinkText(), window::LinkTooLong);
    // Texts too long for 64 KB: refused too, not cut.
    model.Clear();
    const std::string blanks(20000, ' ');
    ClickIn(model, {blanks + "1", blanks + "0", blanks + "0", "0", "1", "1"});
    ASSERT_EQ(model.Rows().TableCount(), 1u);
    EXPECT_THROW(model.LinkText(), window::LinkTooLong);
}

TEST(ListLinkLine, SaysWhatTheLinkLeftOut) {
    EXPECT_EQ(list_link::LeftOutLine({5, Fault::None}), "");
    EXPECT_EQ(list_link::LeftOutLine({3, Fault::Malformed}),
              "Der Link war nur bis zur 3. Berechnung lesbar (er enthält dort Zeichen, die nicht zu einem Link von "
              "Kurvenblick gehören); was danach kam, fehlt in der Liste.");
    EXPECT_EQ(list_link::LeftOutLine({0, Fault::Malformed}),
              "Der Link war nicht lesbar (er enthält dort Zeichen, die nicht zu einem Link von Kurvenblick gehören); "
              "die Liste ist leer.");
    EXPECT_EQ(list_link::LeftOutLine({0, Fault::Newer}),
              "Der Link stammt aus einer neueren Fassung von Kurvenblick und wurde nicht gelesen; die Liste ist leer.");
    EXPECT_EQ(list_link::LeftOutLine({12, Fault::TooLong}),
              "Der Link war nur bis zur 12. Berechnung lesbar (er ist länger als 64 KB); was danach kam, fehlt in der Liste.");
    EXPECT_EQ(list_link::LeftOutLine({1000, Fault::TooManyClicks}),
              "Der Link war nur bis zur 1000. Berechnung lesbar (er enthält mehr als 1.000 Berechnungen); was danach "
              "kam, fehlt in der Liste.");
    EXPECT_EQ(list_link::LeftOutLine({100, Fault::TooManyRows}),
              "Der Link war nur bis zur 100. Berechnung lesbar (die Tabellen hätten zusammen mehr als 10.000.000 "
              "Zeilen); was danach kam, fehlt in der Liste.");
    EXPECT_EQ(list_link::LeftOutLine({2, Fault::NoTable}),
              "Der Link war nur bis zur 2. Berechnung lesbar (die 3. Berechnung ergibt keine Tabelle); was danach "
              "kam, fehlt in der Liste.");
}

TEST(ListLinkMenu, OnlyAFrontEndThatOffersItHasTheEntry) {
    window::MainWindow model;
    controller::Controller keys(model);
    const std::vector<controller::MenuEntry> desktop = keys.ListMenu();
    ASSERT_EQ(desktop.size(), 3u);
    keys.SetOffersLink(true);
    std::vector<controller::MenuEntry> page = desktop;
    page.push_back({controller::Command::CopyLink, "Link kopieren", true, std::nullopt, ""});
    EXPECT_EQ(keys.ListMenu(), page);
    controller::Effects run;
    run.command = controller::Command::CopyLink;
    EXPECT_EQ(keys.Chosen(controller::Command::CopyLink), run);
}

}  // namespace
