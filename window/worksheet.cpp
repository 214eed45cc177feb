/*
 * Turns the window's list into printable pages: drawing lists in device units, built from the top
 * down. Layout checks the list through Printable, then passes one Sheet to Overview for the first
 * part and to Table for each table, and Finish hands the pages over. The Sheet is the shared
 * state: it holds the pages so far and the current height, which its methods move downwards until
 * a new page resets it. Page numbers come last, because each foot names the total count.
 */
#include "window/worksheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "window/analysis.h"
#include "window/main_window.h"
#include "window/save_types.h"

namespace worksheet {

namespace {

constexpr double kMarginMm = 15;
constexpr double kMmPerInch = 25.4;

// Rounds to the nearest whole unit: the 15 mm margin at 300 dpi is 15 * 300 / 25.4 = 177.17, so
// 177.
int Units(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / kMmPerInch)); }

void Move(curve::Point& p, double dx, double dy) {
    p.x += dx;
    p.y += dy;
}

void Move(curve::Box& b, double dx, double dy) {
    b.left += dx;
    b.top += dy;
}

// Lays out the pages from the top down, a new one where the next lines do
// not fit.
class Sheet {
public:
    // Keeps a reference to setup, which must outlive the Sheet. One page is opened at once, so
    // Page and Put always have a last page to work on.
    explicit Sheet(const PageSetup& setup)
        : setup_(setup),
          margin_(Units(kMarginMm, setup.dpi)),
          line_(std::ceil(setup.metrics.smallHeight)),
          left_(margin_),
          width_(setup.width - 2.0 * margin_),
          top_(margin_),
          // the foot's line and one blank above it
          bottom_(setup.height - margin_ - 2 * line_) {
        NewPage();
    }

    double Line() const { return line_; }
    double Left() const { return left_; }
    double Width() const { return width_; }
    double Y() const { return y_; }
    double Room() const { return bottom_ - y_; }
    // The exact comparison of doubles holds because NewPage assigns top_ to y_ unchanged.
    bool AtTop() const { return y_ == top_; }
    void Down(double by) { y_ += by; }
    double Measure(std::string_view text) const { return setup_.metrics.smallWidth(text); }

    void NewPage() {
        pages_.emplace_back();
        y_ = top_;
    }
    // Lines more on this page, or on a new one.
    void Need(double lines) {
        // The AtTop test keeps a page too short for the lines from being left blank: a further
        // page would have no more room.
        if (Room() < lines * line_ && !AtTop()) NewPage();
    }
    // Draws at the given place and leaves y_ alone; the caller moves down itself.
    void Put(std::string text, double x, double y, double width) {
        pages_.back().push_back(curve::Text{std::move(text), {x, y}, width, line_, curve::look::kText, {}, false});
    }
    void Put(std::string text, double x) {
        // Measured before the text is moved from.
        const double width = Measure(text);
        Put(std::move(text), x, y_, width);
    }
    void PutLine(std::string text, double indent = 0) {
        Put(std::move(text), left_ + indent);
        y_ += line_;
    }
    // The reference holds only until the next NewPage, which may reallocate pages_.
    curve::Drawing& Page() { return pages_.back(); }

    // Call once, at the end: it moves the pages out of the Sheet. The foot stands on the last line
    // above the bottom margin, which bottom_ keeps free of other content.
    Pages Finish() {
        const std::size_t count = pages_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::string foot = PageFoot(i + 1, count);
            const double width = Measure(foot);
            const double x = std::round((setup_.width - width) / 2);
            pages_[i].push_back(curve::Text{std::move(foot), {x, setup_.height - margin_ - line_}, width, line_,
                                            curve::look::kText, {}, false});
        }
        return Pages{setup_.width, setup_.height, std::move(pages_)};
    }

private:
    const PageSetup& setup_;
    int margin_;
    // Initialised in the order declared here, so margin_ and line_ must stay ahead of the members
    // computed from them.
    double line_, left_, width_, top_, bottom_;
    double y_ = 0;
    std::vector<curve::Drawing> pages_;
};

// The first page's part: each table's equation, vertex and roots, then the plot.
void Overview(window::MainWindow& model, const PageSetup& setup, Sheet& sheet) {
    const window::RowsStore& rows = model.Rows();
    sheet.PutLine(std::string(kHeading));
    sheet.Down(sheet.Line());
    const double indent = std::round(sheet.Line() * 1.5);
    for (std::size_t t = 0; t < rows.TableCount(); ++t) {
        const window::RowsStore::TableInfo info = rows.Table(t);
        const analysis::KeyPoints points = analysis::Analyse(info.read, info.separators);
        // Room for the equation and up to two lines of key points, so that a table's block is not
        // split between pages.
        sheet.Need(3);
        sheet.PutLine(model.TableEquation(t));
        if (!points.firstLine.empty()) sheet.PutLine(points.firstLine, indent);
        if (!points.secondLine.empty()) sheet.PutLine(points.secondLine, indent);
        sheet.Down(std::round(sheet.Line() / 2));
    }
    // The plot as wide as the text, three quarters as high; on the next
    // page where less than half of that is left here.
    const int width = static_cast<int>(sheet.Width());
    int height = static_cast<int>(std::lround(width * 0.75));
    // On A4 at 300 dpi the text is 2480 - 2 * 177 = 2126 wide and the plot 1595 high, so it moves
    // on when less than 797.5 is left. Otherwise the height shrinks to the room there is, and the
    // width stays.
    if (sheet.Room() < height / 2.0) sheet.NewPage();
    height = std::min(height, static_cast<int>(sheet.Room()));
    const curve::Canvas canvas{width, height, setup.metrics, setup.dpi};
    curve::Drawing plot = model.PictureDrawing(canvas);
    for (curve::Primitive& p : plot) Translate(p, sheet.Left(), sheet.Y());
    // Taken after the possible NewPage above, so that the plot lands on the page whose Y it was
    // shifted by.
    curve::Drawing& page = sheet.Page();
    page.insert(page.end(), std::make_move_iterator(plot.begin()), std::make_move_iterator(plot.end()));
    // Nothing after the plot is cut to its box.
    page.push_back(curve::Clip{});
    sheet.Down(height);
}

// A table's entries in columns down the pages, each part under its
// equation and each column under the header.
void Table(window::MainWindow& model, std::size_t t, Sheet& sheet) {
    const window::RowsStore& rows = model.Rows();
    const window::RowsStore::TableInfo info = rows.Table(t);
    const std::string header = rows.Text(info.header);
    std::vector<std::string> texts(info.rows);
    std::vector<double> widths(info.rows);
    double widest = sheet.Measure(header);
    for (std::size_t r = 0; r < info.rows; ++r) {
        texts[r] = rows.Text(info.header + 1 + r);
        widths[r] = sheet.Measure(texts[r]);
        widest = std::max(widest, widths[r]);
    }
    const double gap = std::round(sheet.Line() * 2);
    const double column = std::ceil(widest) + gap;
    // The last column needs no gap after it, hence the added gap. With a width of 2126, a widest
    // text of 300 and a gap of 80, (2126 + 80) / 380 gives 5 columns.
    const std::size_t columns = std::max<std::size_t>(1, static_cast<std::size_t>((sheet.Width() + gap) / column));
    const std::string equation = model.TableEquation(t);
    std::size_t row = 0;
    do {
        sheet.Need(3);  // the equation, the header and a row at least
        sheet.PutLine(equation);
        const std::size_t left = info.rows - row;
        // One line goes to the header. The inner maximum of 1 keeps the unsigned subtraction from
        // wrapping below zero, and the next line then grants at least one row, so each pass makes
        // progress.
        std::size_t perColumn = std::max<std::size_t>(1, static_cast<std::size_t>(sheet.Room() / sheet.Line())) - 1;
        perColumn = std::max<std::size_t>(perColumn, 1);
        // The last part's columns as even as its rows allow.
        if (left <= perColumn * columns) perColumn = std::max<std::size_t>(1, (left + columns - 1) / columns);
        // A table without rows still gets one column, showing just its header.
        const std::size_t used = left == 0 ? 1 : std::min(columns, (left + perColumn - 1) / perColumn);
        const double top = sheet.Y();
        for (std::size_t c = 0; c < used; ++c) {
            const double x = sheet.Left() + c * column;
            sheet.Put(header, x, top, sheet.Measure(header));
            // Here row runs on from column to column and page to page, so each text is moved from
            // just once; its width was measured beforehand.
            for (std::size_t i = 0; i < perColumn && row < info.rows; ++i, ++row)
                sheet.Put(std::move(texts[row]), x, top + (i + 1) * sheet.Line(), widths[row]);
        }
        sheet.Down((perColumn + 1) * sheet.Line());
        if (row < info.rows) sheet.NewPage();
    } while (row < info.rows);
    sheet.Down(sheet.Line());
}

}  // namespace

PageSetup SetupFor(const Paper& paper, int dpi, curve::FontMetrics metrics) {
    return PageSetup{Units(paper.widthMm, dpi), Units(paper.heightMm, dpi), dpi, std::move(metrics)};
}

// At 300 dpi, 10 * 300 / 72 = 41.67 gives 42.
int FontPixels(int dpi) { return static_cast<int>(std::lround(kFontPoints * dpi / 72.0)); }

WorksheetTooLong::WorksheetTooLong()
    : std::runtime_error("Die Liste ist zu lang zum Drucken (mehr als 200.000 Zeilen). Speichern Sie sie stattdessen mit \u201e" +
                         std::string(save_types::kSaveTableText) + "\u201c") {}

std::string PageFoot(std::size_t page, std::size_t count) {
    return "Seite " + std::to_string(page) + " von " + std::to_string(count);
}

void Translate(curve::Primitive& primitive, double dx, double dy) {
    std::visit(
        [&](auto& p) {
            using T = std::decay_t<decltype(p)>;
            // A primitive type without a branch here would compile and stay where it is, so a new
            // one with coordinates needs its own.
            if constexpr (std::is_same_v<T, curve::Rectangle>) {
                Move(p.box, dx, dy);
            } else if constexpr (std::is_same_v<T, curve::Line>) {
                Move(p.from, dx, dy);
                Move(p.to, dx, dy);
            } else if constexpr (std::is_same_v<T, curve::Polyline>) {
                for (curve::Point& point : p.points) Move(point, dx, dy);
            } else if constexpr (std::is_same_v<T, curve::Circle>) {
                Move(p.centre, dx, dy);
            } else if constexpr (std::is_same_v<T, curve::Text>) {
                Move(p.topLeft, dx, dy);
            } else if constexpr (std::is_same_v<T, curve::Clip>) {
                // A Clip without a box has nothing to move.
                if (p.box) Move(*p.box, dx, dy);
            }
        },
        primitive);
}

bool Printable(const window::MainWindow& model) {
    const window::RowsStore& rows = model.Rows();
    // Count includes one header per table, which is taken off: two tables with a Count of 200002
    // have 200000 rows and still print.
    if (rows.Count() - rows.TableCount() > kPrintLimit) throw WorksheetTooLong();
    return !rows.Empty();
}

Pages Layout(window::MainWindow& model, const PageSetup& setup) {
    if (!Printable(model)) return Pages{setup.width, setup.height, {}};
    const window::RowsStore& rows = model.Rows();
    Sheet sheet(setup);
    Overview(model, setup, sheet);
    // The tables start on a fresh page after the plot; among themselves they share pages where
    // Need finds room.
    sheet.NewPage();
    for (std::size_t t = 0; t < rows.TableCount(); ++t) Table(model, t, sheet);
    return sheet.Finish();
}

}  // namespace worksheet
