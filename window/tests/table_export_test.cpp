/*
 * Checks how a store of tables is written as CSV or as tab-separated text, from a single quoted
 * cell up to a file on disk. Most tests build a store with the fixture, write it to an output in
 * memory and compare the bytes, either joined or block by block. Long tables force the writer into
 * several pieces; there the text is held to table_text::TabSeparated, and the other ways of
 * writing, with more threads, piece by piece or to a file, are held to what one plain Write gives.
 * The last tests touch the disk, and their fixture gives each a folder of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/output.h"
#include "window/table_export.h"
#include "window/table_text.h"
#include "window/tests/rows_fixture.h"

namespace {

using rows_fixture::kEnglish;
using rows_fixture::kFrench;
using rows_fixture::kGerman;
using rows_fixture::Store;

// The character passed here settles only what separates the fields; the numbers keep the decimal
// separator of their own table. A failed write is reported by the EXPECT, and the text so far is
// still returned for the caller's comparison.
std::string Csv(const window::RowsStore& rows, char decimalInForce) {
    window::StringOutput out;
    EXPECT_TRUE(table_export::WriteCsv(rows, decimalInForce, out));
    return out.text;
}

// Keeps every block it is handed.
class BlockOutput final : public window::Output {
public:
    // Stores a copy, because a string_view does not own its bytes and the blocks are looked at
    // only after the writing has ended.
    void Write(std::string_view bytes) override { blocks.emplace_back(bytes); }
    std::string Joined() const {
        std::string all;
        for (const std::string& b : blocks) all += b;
        return all;
    }
    // One entry for each call of Write, in order of arrival, so that the sizes show where the
    // writer cuts.
    std::vector<std::string> blocks;
};

// Only a decimal comma moves the fields to a semicolon. The others get a comma, even where the
// decimal separator is itself a semicolon, since the two then differ anyway.
TEST(TableExport, FieldSeparatorFollowsTheDecimalSeparatorInForce) {
    const struct {
        char decimal, field;
    } cases[] = {{',', ';'}, {'.', ','}, {';', ','}, {'\'', ','}, {' ', ','}};
    for (const auto& c : cases) EXPECT_EQ(table_export::CsvFieldSeparator(c.decimal), c.field) << c.decimal;
}

// Quoted whenever a cell holds a comma, a semicolon or a tab, whichever
// separates the fields: a spreadsheet's stock import takes all three.
TEST(TableExport, CellsAreQuotedAsRfc4180SaysForAnyCommonSeparator) {
    const struct {
        std::string cell;
        // A quote inside a cell is doubled and forces quotes around it: a cell of two quotes comes
        // out as six, two for each and one at either end. Points, apostrophes and an empty cell
        // need none.
        std::string written;
    } cases[] = {
        {"1,50", "\"1,50\""},
        {"1;50", "\"1;50\""},
        {"1\t50", "\"1\t50\""},
        {"1\"50", "\"1\"\"50\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"1\r50", "\"1\r50\""},
        {"1\n50", "\"1\n50\""},
        {"1.50", "1.50"},
        {"1'50", "1'50"},
        {"-Inf", "-Inf"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Starting with text already there shows that the cell is added behind it and that the
        // quotes enclose the cell alone.
        std::string out = "before";
        table_export::AppendCsvCell(c.cell, out);
        EXPECT_EQ(out, "before" + c.written) << c.cell;
    }
}

// The separator in force and the table's own vary independently, so a German table under a decimal
// point has commas both in its cells and between them, and only the quotes tell them apart. Nan,
// +Inf and -Inf hold no separator and stay unquoted whatever the table's settings are.
TEST(TableExport, RowsAreUngroupedNumbersInTheirTablesDecimalSeparator) {
    const table::SlopeRow row{1234.5f, -0.25f, 1000000.0f};
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        char decimalInForce;
        // The decimal separator comes first, then the one for grouping. With {';', '.'} the number
        // 1234.5 becomes 1234;50: the point appears nowhere, because the CSV does not group.
        numtext::NumberSettingsRecord table;
        table::SlopeRow row;
        std::string line;
    } cases[] = {
        {',', kGerman, row, "\"1234,50\";\"-0,25\";\"1000000,00\""},
        {'.', kEnglish, row, "1234.50,-0.25,1000000.00"},
        {',', kFrench, row, "\"1234,50\";\"-0,25\";\"1000000,00\""},
        // A table of another region among the list's: its comma is the field separator now.
        {'.', kGerman, row, "\"1234,50\",\"-0,25\",\"1000000,00\""},
        {',', kEnglish, row, "1234.50;-0.25;1000000.00"},
        {',', {';', '.'}, row, "\"1234;50\";\"-0;25\";\"1000000;00\""},
        {'.', {'"', ' '}, row, "\"1234\"\"50\",\"-0\"\"25\",\"1000000\"\"00\""},
        {'.', {'\n', ','}, row, "\"1234\n50\",\"-0\n25\",\"1000000\n00\""},
        {',', {'\'', '\''}, row, "1234'50;-0'25;1000000'00"},
        {',', {'\t', ' '}, row, "\"1234\t50\";\"-0\t25\";\"1000000\t00\""},
        {',', kGerman, {std::nanf(""), inf, -inf}, "Nan;+Inf;-Inf"},
        {',', {';', '.'}, {std::nanf(""), inf, 0.0f}, "Nan;+Inf;\"0;00\""},
    };
    for (const auto& c : cases) {
        const std::string field(1, table_export::CsvFieldSeparator(c.decimalInForce));
        // A table given without coefficients has the title f(x) = 0. Two bare separators follow
        // it, so the title's line has three fields like the header x, y, m.
        EXPECT_EQ(Csv(Store({{c.table, {c.row}}}), c.decimalInForce),
                  "f(x) = 0" + field + field + "\r\nx" + field + "y" + field + "m\r\n" + c.line + "\r\n")
            << c.line;
    }
}

// Titles leave out zero terms and a factor of 1, and use the minus sign U+2212, while the cells
// keep the plain hyphen that a spreadsheet reads as a number's sign. The second title has no
// decimal, so it needs no quotes. The last table has no rows and still gets its title and header.
// The value 0.125 is written 0,13.
TEST(TableExport, EveryTableStartsWithItsNameAndHeaderAndEveryLineEndsInCrLf) {
    const window::RowsStore rows = Store({{kGerman, {{1, 2, 3}, {-1.5f, 0, 1e4f}}, rows_fixture::Abc(0.5f, -2, -6)},
                                          {kEnglish, {{1, 2, 3}}, rows_fixture::Abc(1, 0, -4)},
                                          {kFrench, {{0.5f, 0.25f, 0.125f}}, rows_fixture::Abc(0, -1.5f, 0)},
                                          {kEnglish, {}, rows_fixture::Abc(0, 0, 2.5f)}});
    // The title a text cell in its table's separators, in quotes when it
    // holds a comma, and as many fields as the header.
    EXPECT_EQ(Csv(rows, ','),
              "\"f(x) = 0,5x\u00b2 \u2212 2x \u2212 6\";;\r\n"
              "x;y;m\r\n\"1,00\";\"2,00\";\"3,00\"\r\n\"-1,50\";\"0,00\";\"10000,00\"\r\n"
              "g(x) = x\u00b2 \u2212 4;;\r\n"
              "x;y;m\r\n1.00;2.00;3.00\r\n"
              "\"h(x) = \u22121,5x\";;\r\n"
              "x;y;m\r\n\"0,50\";\"0,25\";\"0,13\"\r\n"
              "p(x) = 2.5;;\r\nx;y;m\r\n");
    // No tables means no bytes at all, not a lone header.
    EXPECT_EQ(Csv(window::RowsStore(), ','), "");
}

// A spreadsheet takes a cell that begins with '=' for a formula and one that
// begins with '+' or '-' for a number: a title begins with its name's letter.
TEST(TableExport, EveryNameBeginsWithALetter) {
    for (std::size_t serial = 0; serial < 1000; ++serial) {
        const std::string name = table_text::TableName(serial);
        // ASSERT leaves the test here, so the first character is looked at only when there is one.
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) << serial << ": " << name;
    }
}

// The window's names, whatever they are, in the CSV and in the text alike;
// a separator that a CSV quotes quoted in the title too.
TEST(TableExport, TitlesCarryTheNamesGivenAndAreQuotedAsTexts) {
    const window::RowsStore rows =
        Store({{kEnglish, {{1, 2, 3}}, rows_fixture::Abc(1, 0.5f, 0)}, {{'"', ' '}, {{1, 2, 3}}, rows_fixture::Abc(0.5f, 0, 1)}});
    // Takes the table's position in the store and returns the bare name; the writer adds the (x)
    // and the equals sign.
    const table_text::TableNames names = [](std::size_t table) { return table == 0 ? "q" : "f\u2081\u2082"; };
    window::StringOutput csv, text;
    // The empty braces stand for no progress function, and the 1 for a single formatting thread.
    EXPECT_TRUE(table_export::WriteCsv(rows, '.', csv, {}, 1, names));
    EXPECT_EQ(csv.text, "q(x) = x\u00b2 + 0.5x,,\r\nx,y,m\r\n1.00,2.00,3.00\r\n"
                        "\"f\u2081\u2082(x) = 0\"\"5x\u00b2 + 1\",,\r\nx,y,m\r\n"
                        "\"1\"\"00\",\"2\"\"00\",\"3\"\"00\"\r\n");
    // The second table's decimal separator is a quote, so its title holds one. The CSV doubles it
    // and encloses the title, but the text has no quoting and carries it as it is.
    EXPECT_TRUE(table_export::WriteText(rows, text, {}, 1, "\n", names));
    EXPECT_EQ(text.text, "q(x) = x\u00b2 + 0.5x\nx\ty\tm\n1.00\t2.00\t3.00\n"
                         "f\u2081\u2082(x) = 0\"5x\u00b2 + 1\nx\ty\tm\n1\"00\t2\"00\t3\"00\n");
    EXPECT_EQ(text.text, table_text::TabSeparated(rows, "\n", names));
}

TEST(TableExport, TextIsTheCopysTextInPieces) {
    // The lists cover a store with no tables, a table without rows between two others, and 150000
    // rows in two tables, where the cuts between pieces must neither lose nor repeat a line.
    const std::vector<rows_fixture::Table> lists[] = {
        {},
        {{kGerman, rows_fixture::MixedRows()}},
        {{kGerman, rows_fixture::MixedRows()}, {kEnglish, {}}, {{'"', '\t'}, rows_fixture::MixedRows()}},
        // Far more than one block.
        {{kFrench, rows_fixture::Parabola(100000, -5000, 0.1f)}, {kEnglish, rows_fixture::Parabola(50000, 1e6f, 3)}},
    };
    for (const auto& list : lists) {
        const window::RowsStore rows = Store(list);
        BlockOutput out;
        EXPECT_TRUE(table_export::WriteText(rows, out));
        EXPECT_EQ(out.Joined(), table_text::TabSeparated(rows)) << rows.Count() << " entries";
        // The line end is handed to both sides, so the comparison holds on any system, unlike one
        // with the system's own line end.
        for (const std::string_view lineEnd : {"\n", "\r\n"}) {
            window::StringOutput text;
            EXPECT_TRUE(table_export::WriteText(rows, text, {}, table_export::FormattingThreads(), lineEnd));
            EXPECT_EQ(text.text, table_text::TabSeparated(rows, lineEnd));
        }
    }
}

// The text file ends its lines as the system's texts do; the CSV in CR LF everywhere.
TEST(TableExport, TheTextFileEndsItsLinesAsTheSystemDoes) {
    const window::RowsStore rows = Store({{kGerman, {{1, 2, 3}, {-1.5f, 0, 1e4f}}}});
    window::StringOutput text;
    EXPECT_TRUE(table_export::Write(table_export::Format::Text, rows, ',', text));
    // The text groups its thousands, 10.000,00, where the CSV of the same row has 10000,00.
    std::string expected = "f(x) = 0\nx\ty\tm\n1,00\t2,00\t3,00\n-1,50\t0,00\t10.000,00\n";
#ifdef _WIN32
    // After the insertion the newline stands one place further on, so the step of 2 passes both
    // characters. With a smaller step the same newline would be found again and the loop would not
    // end.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, 1, '\r');
#endif
    EXPECT_EQ(text.text, expected);
}

// However many threads format the pieces, the bytes are the same; a build
// without threads formats on one.
TEST(TableExport, OneThreadOrTwoWriteTheSameBytes) {
#ifdef KB_NO_THREADS
    EXPECT_EQ(table_export::FormattingThreads(), 1u);
#else
    EXPECT_GE(table_export::FormattingThreads(), 1u);
    EXPECT_LE(table_export::FormattingThreads(), 2u);
#endif
    const window::RowsStore rows =
        Store({{kGerman, rows_fixture::Parabola(150000, -7500, 0.1f)}, {kEnglish, rows_fixture::MixedRows()}});
    for (const table_export::Format format : {table_export::Format::Csv, table_export::Format::Text}) {
        std::vector<std::string> written;
        // Eight is more than FormattingThreads ever offers; a number asked for outright must not
        // change the bytes either.
        for (const unsigned threads : {1u, 2u, 8u}) {
            window::StringOutput out;
            std::size_t told = 0;
            // The function counts its calls and, as the count is then above 0, answers true each
            // time, so the writing runs to its end.
            EXPECT_TRUE(table_export::Write(format, rows, ',', out, [&](double) { return ++told > 0; }, threads));
            EXPECT_GT(told, 1u);
            written.push_back(out.text);
        }
        // Checks the test itself: with more than a megabyte there are several pieces, whose order
        // could differ between threads.
        EXPECT_GT(written[0].size(), 1u << 20);
        EXPECT_EQ(written[1], written[0]);
        EXPECT_EQ(written[2], written[0]);
    }
}

TEST(TableExport, ALongListGoesOutInPiecesOfAboutOneMegabyte) {
    const window::RowsStore rows = Store({{kGerman, rows_fixture::Parabola(200000, -1e5f, 1)}});
    for (const table_export::Format format : {table_export::Format::Csv, table_export::Format::Text}) {
        BlockOutput out;
        EXPECT_TRUE(table_export::Write(format, rows, ',', out));
        // Must hold before the sizes mean anything, since a single block would pass the check for
        // a lower bound untested.
        ASSERT_GT(out.blocks.size(), 3u);
        for (const std::string& block : out.blocks) EXPECT_LE(block.size(), 3u << 20);
        // The last block is left out because it holds whatever remains and may be short. The
        // others hold at least half a megabyte, 524288 bytes.
        for (std::size_t b = 0; b + 1 < out.blocks.size(); ++b) EXPECT_GE(out.blocks[b].size(), 1u << 19);
    }
}

TEST(TableExport, ProgressRisesToOneAndCanStopTheWriting) {
    const window::RowsStore rows = Store({{kGerman, rows_fixture::Parabola(400000, 0, 0.5f)}});
    for (const table_export::Format format : {table_export::Format::Csv, table_export::Format::Text}) {
        std::vector<double> told;
        window::StringOutput all;
        // Returning true lets the writing go on; false, as in the loop below, ends it and makes
        // Write return false.
        EXPECT_TRUE(table_export::Write(format, rows, ',', all, [&](double done) {
            told.push_back(done);
            return true;
        }));
        // More than two reports are needed, so that the stops at the first and second below both
        // come before the end.
        ASSERT_GT(told.size(), 2u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_GT(told.front(), 0.0);
        // The end is compared exactly: the last report is 1.0 itself and not a sum that comes
        // close to it.
        EXPECT_EQ(told.back(), 1.0);

        for (std::size_t stopAt = 1; stopAt <= 2; ++stopAt) {
            std::size_t calls = 0;
            window::StringOutput stopped;
            // With stopAt 1 the first call already answers false; with 2 the first answers true
            // and the second false.
            EXPECT_FALSE(table_export::Write(format, rows, ',', stopped, [&](double) { return ++calls < stopAt; }));
            // Once told to stop, the writer does not call again.
            EXPECT_EQ(calls, stopAt);
            // What was written is the beginning of the whole, and stops short of it.
            EXPECT_LT(stopped.text.size(), all.text.size());
            EXPECT_EQ(all.text.compare(0, stopped.text.size(), stopped.text), 0);
        }
    }
}

// A front end that writes a piece and awaits it asks for the next: the
// pieces, one at a time, are the file the writer makes, in order.
TEST(TableExport, PiecesOnRequestAreTheFileInOrder) {
    const window::RowsStore rows = Store({{kGerman, rows_fixture::Parabola(200000, -1e5f, 1)},
                                          {kEnglish, rows_fixture::MixedRows()}, {kFrench, {}}});
    for (const table_export::Format format : {table_export::Format::Csv, table_export::Format::Text}) {
        for (const unsigned threads : {1u, 2u}) {
            window::StringOutput whole;
            ASSERT_TRUE(table_export::Write(format, rows, ',', whole, {}, threads));
            // Given the same format, rows, separator and threads as the Write above, so that any
            // difference lies in the asking piece by piece.
            table_export::Pieces pieces(format, rows, ',', threads);
            EXPECT_EQ(pieces.Done(), 0.0);
            std::string joined, piece;
            std::vector<double> done;
            // Next fills the same string anew each time, so a piece must be used before the next
            // is asked for. Done is read after each one and counts the piece just given.
            while (pieces.Next(piece)) {
                joined += piece;
                done.push_back(pieces.Done());
            }
            EXPECT_EQ(joined, whole.text);
            EXPECT_GT(done.size(), 3u);
            EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
            EXPECT_EQ(done.back(), 1.0);
            // A copy, to show that a call at the end returns false and leaves the caller's string
            // as it was.
            const std::string last = piece;
            EXPECT_FALSE(pieces.Next(piece));  // and stays at its end
            EXPECT_EQ(piece, last);
        }
    }
    table_export::Pieces none(table_export::Format::Csv, window::RowsStore(), ',');
    std::string piece = "kept";
    EXPECT_FALSE(none.Next(piece));
    EXPECT_EQ(piece, "kept");
    // With no tables there is nothing left to do, so this is 1.0 although no piece was ever given.
    EXPECT_EQ(none.Done(), 1.0);
}

// Gives each test an empty folder of its own and removes it afterwards. The tests count the
// entries in it, so nothing else may be there.
class TableExportSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps the tests of this fixture apart even when they run
        // side by side.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kb-table-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, which would spoil the count
        // of files.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string Read(const std::filesystem::path& file) {
        // Without the binary flag Windows would turn CR LF into LF on reading, and the comparison
        // with the writer's bytes would fail.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts every entry directly in the folder, so a helper file left beside the saved one would
    // show up as a second.
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(TableExportSave, TheFileHoldsWhatTheWriterMakes) {
    const window::RowsStore rows = Store({{kGerman, rows_fixture::MixedRows()}, {kEnglish, rows_fixture::Parabola(70000, -1, 0.01f)}});
    for (const table_export::Format format : {table_export::Format::Csv, table_export::Format::Text}) {
        window::StringOutput expected;
        table_export::Write(format, rows, '.', expected);
        // Both formats are saved under one name, so the second turn also shows that Save replaces
        // an existing file completely.
        ASSERT_TRUE(table_export::Save(Path("rows"), format, rows, '.'));
        EXPECT_EQ(Read(Path("rows")), expected.text);
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

TEST_F(TableExportSave, ACancelLeavesTheOldFile) {
    // Long enough for more than one progress report, so that the cancel comes while there is still
    // something to report.
    const window::RowsStore rows = Store({{kGerman, rows_fixture::Parabola(200000, 0, 1)}});
    // A small file is saved first, to have something that the cancelled save could damage.
    ASSERT_TRUE(table_export::Save(Path("rows.csv"), table_export::Format::Csv, Store({{kGerman, {{1, 2, 3}}}}), ','));
    const std::string old = Read(Path("rows.csv"));
    int told = 0;
    // The first report is answered with true and the second with false, so the save is broken off
    // after it has begun, not before.
    EXPECT_FALSE(table_export::Save(Path("rows.csv"), table_export::Format::Csv, rows, ',', [&](double) { return ++told < 2; }));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(Read(Path("rows.csv")), old);
    // Only the old file may remain; a half-written one beside it would make this 2.
    EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
