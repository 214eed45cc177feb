// The worksheet as the Windows program prints it: the same GDI code that
// draws a page on the printer's device context draws it into an enhanced
// metafile, whose EMR_EXTTEXTOUTW records are read back (every row of both
// tables in its separators, both equations, no control's text) and whose
// first page, played into a bitmap, has each table's colour in the plot.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "numtext/tests/separators_fixture.h"
#include "win32/print.h"
#include "win32/text.h"
#include "window/main_window.h"

namespace {

// The first call only counts bytes and the second writes them. Because the length is passed
// explicitly, n has no room for a terminator. An empty input gives n = 0 and so an empty string.
std::string Utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A page drawn into a metafile of the page's size (in hundredths of a
// millimetre for the frame) on the screen's reference device.
HENHMETAFILE Record(const curve::Drawing& page, int width, int height, int dpi, HFONT face) {
    // An inch is 2540 hundredths of a millimetre, so 96 pixels at 96 dpi become 2540.
    const RECT frame{0, 0, MulDiv(width, 2540, dpi), MulDiv(height, 2540, dpi)};
    // The description is two strings closed by a double null; the literal's own terminator
    // supplies the second one. A null file name keeps the metafile in memory.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"Kurvenblick\0Arbeitsblatt\0");
    win32::DrawWorksheetPage(dc, page, dpi, face);
    // Closing ends the DC and hands the metafile to the caller, who must free it with
    // DeleteEnhMetaFile.
    return CloseEnhMetaFile(dc);
}

std::vector<std::string> TextsOf(HENHMETAFILE metafile) {
    std::vector<std::string> texts;
    // The records are only inspected, not played, so no DC is needed. The lambda captures nothing,
    // which lets it serve as a C callback; the vector reaches it through the LPARAM.
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                // offString counts bytes from the start of the record, hence the step through
                // BYTE* before the cast. The length comes from nChars, not from a terminator.
                const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
                reinterpret_cast<std::vector<std::string>*>(data)->push_back(Utf8(std::wstring(chars, text->emrtext.nChars)));
            }
            // Zero would stop the enumeration at this record.
            return 1;
        },
        &texts, nullptr);
    return texts;
}

TEST(Win32Worksheet, EveryRowAndThePlotDrawnByTheGdiCode) {
    window::MainWindow model;
    {
        // The block ends this guard's life before the English one is constructed, so the two never
        // overlap.
        separators_fixture::WithSeparators german(separators_fixture::kGerman);
        model.Click(window::FieldTexts{"0,5", "-2", "-6", "-30", "31", "1"});  // 61 rows
    }
    {
        separators_fixture::WithSeparators english(separators_fixture::kEnglish);
        model.Click(window::FieldTexts{"-1", "0", "1000", "-40", "40", "0.1"});  // about 800 rows
    }
    // 61 is (31 + 30) / 1, one fewer than a count that includes both ends.
    ASSERT_EQ(model.Rows().Table(0).rows, 61u);

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    LOGFONTW log{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof log, &log);
    HFONT face = CreateFontIndirectW(&log);
    const worksheet::PageSetup a4 = worksheet::SetupFor(worksheet::kA4, dpi, {});
    HDC measuring = CreateCompatibleDC(screen);
    // Layout measures with the same dpi and font that Record later draws with; if they differed,
    // the measured positions would not fit the drawn text.
    const worksheet::Pages pages = win32::LayOutWorksheet(model, measuring, a4.width, a4.height, dpi, face);
    DeleteDC(measuring);
    ASSERT_GE(pages.pages.size(), 2u);

    // Texts from all pages merge here and duplicates collapse, so a count of 1 below means "drawn
    // at least once", not "exactly once".
    std::set<std::string> texts;
    std::vector<HENHMETAFILE> metafiles;
    for (const curve::Drawing& page : pages.pages) {
        metafiles.push_back(Record(page, pages.width, pages.height, dpi, face));
        ASSERT_NE(metafiles.back(), nullptr);
        for (std::string& t : TextsOf(metafiles.back())) texts.insert(std::move(t));
    }
    const window::RowsStore& rows = model.Rows();
    // A row must match one text record in full, so drawing it in pieces, column by column, would
    // fail here.
    for (std::size_t e = 0; e < rows.Count(); ++e)
        if (!rows.At(e).header) ASSERT_EQ(texts.count(rows.Text(e)), 1u) << rows.Text(e);
    // At x = -30 the value is 0.5 * 900 + 60 - 6 = 504 and the slope is -30 - 2 = -32.
    EXPECT_EQ(texts.count("-30,00 | 504,00 | -32,00"), 1u);
    // At x = -40 the value is -1600 + 1000 = -600 and the slope is -2 * -40 = 80.
    EXPECT_EQ(texts.count("-40.00 | -600.00 | 80.00"), 1u);
    EXPECT_EQ(texts.count("f(x) = 0,5x\u00b2 \u2212 2x \u2212 6"), 1u);
    EXPECT_EQ(texts.count(model.TableEquation(1)), 1u);
    for (const std::string& t : texts)
        for (const char* control : {"Berechnungen", "Tabelle l\u00f6schen", "Close", "Schlie\u00dfen", "Drucken"})
            EXPECT_EQ(t.find(control), std::string::npos) << t;

    // Page 1 played into a bitmap of the page's size.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pages.width;
    // A negative height stores the top row first, so y * width + x below finds the pixel without
    // flipping.
    info.bmiHeader.biHeight = -pages.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, pages.width, pages.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(PlayEnhMetaFile(dc, metafiles.front(), &all));
    // GDI may batch drawing calls; the flush completes them before the bits are read directly.
    GdiFlush();
    const curve::Rectangle* plot = nullptr;
    // The plot is taken as the first filled rectangle wider than half the page. The pointer refers
    // into pages, which must stay unchanged while it is used.
    for (const curve::Primitive& p : pages.pages.front())
        if (const auto* r = std::get_if<curve::Rectangle>(&p); r != nullptr && plot == nullptr && r->fill &&
                                                               r->box.width > pages.width / 2.0)
            plot = r;
    ASSERT_NE(plot, nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (std::size_t t = 0; t < 2; ++t) {
        const curve::look::Rgb c = curve::look::kTableColours[t];
        int count = 0;
        for (int y = static_cast<int>(plot->box.top); y < static_cast<int>(plot->box.top + plot->box.height); ++y)
            for (int x = static_cast<int>(plot->box.left); x < static_cast<int>(plot->box.left + plot->box.width); ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y) * pages.width + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // The three channel differences are summed to tolerate blended edges: 19 off in
                // each gives 57 and counts, 20 in each gives 60 and does not.
                if (std::abs(r - c.red) + std::abs(g - c.green) + std::abs(b - c.blue) < 60) ++count;
            }
        EXPECT_GT(count, 30) << "table " << t << "'s colour in the plot";
    }
    // The bitmap has to be deselected before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (HENHMETAFILE m : metafiles) DeleteEnhMetaFile(m);
    DeleteObject(face);
    ReleaseDC(nullptr, screen);
}

}  // namespace
