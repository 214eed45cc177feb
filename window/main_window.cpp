/*
 * Keeps the state behind the window and turns each user action into a change of it. A click
 * appends a table to rows_ and its inputs to clicks_, then hands the curves to the plot; selecting
 * an entry rebuilds its table's curves from the stored rows. Changes to the picture raise
 * plotVersion_ before Tell names the parts affected. Drawing is pulled afterwards: Tables,
 * Prepared and PlotDrawing keep their last result and rebuild it when a key of versions and canvas
 * values differs.
 */
#include "window/main_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "window/scaling.h"

#include "window/calculation.h"
#include "window/svg_writer.h"
#include "window/table_text.h"

namespace window {

// The locale must be chosen before the settings are read from it; RegionalSettingsChanged later
// repeats only the second step.
void LoadSeparators() {
    numtext::UseUsersDefaultLocale();
    numtext::LoadNumberSettings();
}

Separators SeparatorsInForce() { return numtext::NumberSettings; }

void MainWindow::Click(const FieldTexts& texts) { ClickWith(texts, {}); }

// Notes the counts, lets Calculate append to rows_, and settles everything else in finish. An
// error does not mean that no table was made, so RestoreLink compares table counts instead.
void MainWindow::ClickWith(const FieldTexts& texts, const ClickTerms& terms) {
    // The separators of the click's start: the table's rows are written in
    // them, and so are the vertex and roots.
    const Separators separators = SeparatorsInForce();
    // Counts from before the calculation: comparing them afterwards shows what was added, even if
    // Calculate threw midway. The old table count is also the new table's index.
    const std::size_t listed = rows_.Count();
    const std::size_t tables = rows_.TableCount();
    // The click as a link holds it, kept with its table: room for it first,
    // so that keeping it cannot fail once the table is there.
    clicks_.reserve(clicks_.size() + 1);
    // A link's texts may have been typed in other separators than those in force. The click keeps
    // the former, without which its texts could be misread when the link is written again.
    list_link::Click click{texts, terms.typedIn.value_or(separators)};
    Calculation result;
    result.curves = plot_.Recycled();
    // The list, the plot and the info label show what the click did, also
    // when an error ended it; the error then goes on to the report.
    const auto finish = [&] {
        // Pushed only when a table was added, so that clicks_[i] stays the click that made table
        // i.
        if (rows_.TableCount() > tables) clicks_.push_back(std::move(click));
        // Raised even when no table was added; the keys of Tables and Prepared both hold it.
        ++tablesVersion_;
        if (result.read) result.curves.SetSource(*result.read, separators);
        // A click without a table leaves none shown. With two tables before it, a successful click
        // shows index 2.
        shownTable_ = rows_.TableCount() > tables ? std::optional(tables) : std::nullopt;
        markedEntry_.reset();
        hoveredEntry_.reset();
        Show(analysis::Analyse(result.read, separators), std::move(result.curves));
        // Told last, when rows, curves and marks agree, so that a redraw in response meets one
        // consistent state.
        Tell(Changes{.list = rows_.Count() != listed, .plot = true, .info = true});
    };
    try {
        Calculate(texts, rows_, result, terms);
    } catch (...) {
        finish();
        throw;
    }
    // Outside the try block: an error thrown by finish itself must not reach the handler and run
    // finish again, with the click and the curves already moved away.
    finish();
}

// Rows and clicks are emptied together to keep their indexes matched, and the stored table and
// entry indexes are dropped because they would point at entries that are gone.
void MainWindow::Clear() {
    rows_.Clear();
    clicks_.clear();
    ++tablesVersion_;
    keepViewFor_.reset();
    plot_.Clear();
    shownTable_.reset();
    markedEntry_.reset();
    selectedEntry_.reset();
    hoveredEntry_.reset();
    ++plotVersion_;
    keyPoints_ = analysis::KeyPoints();
    Tell(Changes{.list = true, .plot = true, .info = true});
}

// The limits as the message words them.
static_assert(list_link::kMaxBytes == 64 * 1024 && list_link::kMaxClicks == 1000 && list_link::kMaxRows == 10'000'000);

LinkTooLong::LinkTooLong()
    : std::runtime_error("Die Liste ist zu groß für einen Link (höchstens 64 KB Text, 1.000 Berechnungen und 10.000.000 Zeilen). "
                         "Speichern Sie sie stattdessen mit \u201e" + std::string(save_types::kSaveTableText) + "\u201c") {}

// Clicks and rows are checked before the text is built, its length only once it exists. The limits
// are the constants that Read and RestoreLink apply on opening.
std::string MainWindow::LinkText() const {
    std::size_t rows = 0;
    for (std::size_t t = 0; t < rows_.TableCount(); ++t) rows += rows_.Table(t).rows;
    if (clicks_.size() > list_link::kMaxClicks || rows > list_link::kMaxRows) throw LinkTooLong();
    std::string text = list_link::Write(clicks_);
    if (text.size() > list_link::kMaxBytes) throw LinkTooLong();
    return text;
}

// Replays the clicks through ClickWith, adding to what the list already holds, and keeps those
// made before a failure. The earliest cause wins: if Read found five clicks before a malformed
// part but the third makes no table, the result is two clicks and NoTable.
list_link::Restored MainWindow::RestoreLink(std::string_view text) {
    const list_link::Reading reading = list_link::Read(text);
    list_link::Restored restored;
    std::size_t rows = 0;  // restored so far
    for (const list_link::Click& click : reading.clicks) {
        const std::size_t tables = rows_.TableCount();
        try {
            // Each click gets what is left of the common budget: after 30 tables of 100,000 rows,
            // 7,000,000 remain.
            ClickWith(click.texts, ClickTerms{click.separators, list_link::kMaxRows - rows});
        } catch (const RowBudgetExceeded&) {
            // Returning here leaves the click uncounted, so that LeftOutLine names the last one
            // that was restored.
            restored.fault = list_link::Fault::TooManyRows;
            return restored;
        } catch (const std::bad_alloc&) {
            restored.fault = list_link::Fault::OutOfMemory;
            return restored;
        } catch (...) {
            // The click's own error, reported when it was made: its rows
            // stay as they did then.
        }
        // Decided by the count, not by the error: a click whose error was swallowed above still
        // counts if it left a table.
        if (rows_.TableCount() == tables) {
            restored.fault = list_link::Fault::NoTable;
            return restored;
        }
        rows += rows_.Table(tables).rows;
        ++restored.clicks;
    }
    // Reached only when every click was restored; what stopped Read, if anything, is then the
    // reason.
    restored.fault = reading.fault;
    return restored;
}

CopyTooLong::CopyTooLong()
    : std::runtime_error("Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). Speichern Sie sie stattdessen mit \u201e" +
                         std::string(save_types::kSaveTableText) + "\u201c") {}

// An empty list gives nothing rather than an empty text. The lines are counted before the text is
// built, and exactly kCopyLimit lines still pass.
std::optional<std::string> MainWindow::CopyText(std::string_view lineEnd) const {
    if (rows_.Empty()) return std::nullopt;
    // The text's lines: every entry and each table's name line.
    if (rows_.Count() + rows_.TableCount() > kCopyLimit) throw CopyTooLong();
    return table_text::TabSeparated(rows_, lineEnd, Names());
}

// The thread locale stays the one chosen at start-up: its separators are read again.
void MainWindow::RegionalSettingsChanged() { numtext::LoadNumberSettings(); }

// Leaves Tell to the callers, which may still have marks to set. The key points are stored first
// because their marks go to the plot with the curves.
void MainWindow::Show(analysis::KeyPoints keyPoints, curve::TableCurves curves) {
    keyPoints_ = std::move(keyPoints);
    plot_.Show(std::move(curves), keyPoints_.marks);
    ++plotVersion_;
}

// Uses the table's own inputs and separators, not those in force now, so that the analysis matches
// the rows as they were written.
void MainWindow::ShowTable(std::size_t table) {
    const RowsStore::TableInfo info = rows_.Table(table);
    curve::TableCurves curves = plot_.Recycled();
    curves.Reserve(info.rows);
    for (std::size_t r = 0; r < info.rows; ++r) curves.Add(rows_.Row(info, r));
    curves.SetSource(info.read, info.separators);
    shownTable_ = table;
    Show(analysis::Analyse(info.read, info.separators), std::move(curves));
}

// An index past the end counts as no selection. Deselecting removes the mark but leaves the table
// shown; an entry of another table, or any entry while none is shown, switches the curves and the
// analysis.
void MainWindow::SelectEntry(std::optional<std::size_t> entry) {
    if (entry && *entry >= rows_.Count()) entry.reset();
    selectedEntry_ = entry;
    Changes changes{.plot = true};
    // EntryAt's request to keep the view holds for the next selection only, so it is read first
    // and then cleared whether or not it matched.
    const bool keepView = entry && keepViewFor_ == entry;
    keepViewFor_.reset();
    if (entry) {
        const std::size_t table = rows_.TableOf(*entry);
        if (shownTable_ != table) {
            // Taken before ShowTable gives the plot new curves and put back after it, so that the
            // picture does not shift under a pointer that chose another curve.
            const std::optional<curve::View> view = plot_.CurrentView();
            ShowTable(table);
            if (keepView && view) plot_.SetView(*view);
            // Clicked on that table's curve: the pointer stands at the row
            // it chose, and the read-out says so at once, not only once the
            // pointer moves.
            if (keepView && hoveredEntry_) hoveredEntry_ = entry;
            changes.info = true;
        }
        // A header is an entry without numbers: selecting it shows its table and marks nothing.
        const bool header = rows_.Table(table).header == *entry;
        markedEntry_ = header ? std::nullopt : entry;
    } else {
        markedEntry_.reset();
    }
    ++plotVersion_;
    Tell(changes);
}

namespace {

// The distance from p to the segment from a to b.
double SegmentDistance(curve::Point p, curve::Point a, curve::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // length holds the square, so t is 0 at a and 1 at b, clamped to the nearer end beyond them.
    // For a (0,0), b (10,0) and p (13,4), t falls from 1.3 to 1 and the distance is 5. Two equal
    // ends give t = 0 instead of a division by zero.
    const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// A binary search finds the first row not below x; that row and the one before it are then
// compared. With rows at 0, 1 and 2 and x = 1.4, low ends at 2, the distances are 0.6 and 0.4, and
// row 1 wins.
std::optional<std::size_t> NearestRow(const RowsStore& rows, const RowsStore::TableInfo& table, double x) {
    // x grows from row to row (the step is positive); a row whose x is not
    // a number only stands alone in a table of one row.
    if (table.rows == 0 || std::isnan(x)) return std::nullopt;
    std::size_t low = 0, high = table.rows;  // the first row whose x is not below x lies in [low, high]
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (rows.Row(table, middle).x < x) low = middle + 1;
        else high = middle;
    }
    std::optional<std::size_t> best;
    double bestDistance = 0;
    // When all rows lie below x, low equals the row count and only the last row is left to try.
    // The lower row is tried first and the comparison is strict, so it wins a tie.
    for (const std::size_t r : {low > 0 ? low - 1 : low, low}) {
        if (r >= table.rows) continue;
        const double distance = std::abs(rows.Row(table, r).x - x);
        if (std::isnan(distance)) continue;
        if (!best || distance < bestDistance) {
            best = r;
            bestDistance = distance;
        }
    }
    return best;
}

// Picks the entry for a click on the plot. Another table's curve is taken only within reach and
// when strictly nearer than the shown one; otherwise the shown table's nearest row is taken at
// whatever distance.
std::optional<std::size_t> MainWindow::EntryAt(const curve::Canvas& canvas, curve::Point pixel) {
    // A request that no selection followed must not keep the view for a later one.
    keepViewFor_.reset();
    const std::optional<curve::View> view = plot_.CurrentView();
    if (showAll_ && shownTable_ && view) {
        const curve::Area area = PlotArea(canvas);
        // The distance from pixel to the nearest segment of a curve's pieces.
        const auto distance = [&pixel](const std::vector<std::vector<curve::Point>>& pieces) {
            // Pieces without a segment stay infinitely far away: another curve is then out of
            // reach, while a shown curve like that yields to one within reach.
            double nearest = std::numeric_limits<double>::infinity();
            for (const std::vector<curve::Point>& piece : pieces)
                for (std::size_t i = 1; i < piece.size(); ++i) nearest = std::min(nearest, SegmentDistance(pixel, piece[i - 1], piece[i]));
            return nearest;
        };
        const double shown = distance(PlotFrame(canvas).lines[0]);
        const double reach = scaling::ScaleHalfEven(4, canvas.dpi);
        std::optional<std::size_t> chosen;
        double best = reach;
        for (const curve::PlotTables::Curve& other : Tables(canvas).others) {
            const double d = distance(other.pieces);
            // Of two other curves equally near, the later in the list wins; the shown curve wins a
            // tie with either.
            if (d <= best && d < shown) {
                best = d;
                chosen = other.table;
            }
        }
        if (chosen) {
            const RowsStore::TableInfo info = rows_.Table(*chosen);
            const curve::Point at = curve::ToValue(*view, area, pixel);
            if (const std::optional<std::size_t> row = NearestRow(rows_, info, at.x)) {
                keepViewFor_ = info.header + 1 + *row;
                return keepViewFor_;
            }
        }
    }
    return NearestEntry(canvas, pixel);
}

// Only the pixel's x decides, so its height does not matter. Entries count the header, hence the
// 1: row 2 under header 10 is entry 13.
std::optional<std::size_t> MainWindow::NearestEntry(const curve::Canvas& canvas, curve::Point pixel) const {
    const std::optional<curve::View> view = plot_.CurrentView();
    if (!shownTable_ || !view) return std::nullopt;
    const RowsStore::TableInfo info = rows_.Table(*shownTable_);
    const curve::Point at = curve::ToValue(*view, PlotArea(canvas), pixel);
    const std::optional<std::size_t> row = NearestRow(rows_, info, at.x);
    if (!row) return std::nullopt;
    return info.header + 1 + *row;
}

// Positions on the area's edges count as over it. Nothing is redrawn while the pointer stays
// nearest to the same row.
void MainWindow::PointerMoved(const curve::Canvas& canvas, curve::Point pixel) {
    const curve::Area area = PlotArea(canvas);
    const bool over = pixel.x >= area.left && pixel.x <= area.left + area.width && pixel.y >= area.top &&
                      pixel.y <= area.top + area.height;
    const std::optional<std::size_t> hovered = over ? NearestEntry(canvas, pixel) : std::nullopt;
    if (hovered == hoveredEntry_) return;
    hoveredEntry_ = hovered;
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

void MainWindow::PointerLeft() {
    if (!hoveredEntry_) return;
    hoveredEntry_.reset();
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

// Without a view, or when curve::Zoomed yields none, it returns before plotVersion_ is raised, and
// the present drawing stays valid.
void MainWindow::Zoom(const curve::Canvas& canvas, curve::Point pixel, int notches) {
    const std::optional<curve::View> view = plot_.CurrentView();
    if (!view) return;
    const std::optional<curve::View> zoomed = curve::Zoomed(*view, PlotArea(canvas), pixel, notches);
    if (!zoomed) return;
    plot_.SetView(*zoomed);
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

// Each call starts from the current view, so dx and dy are the distance since the last call, not
// since the drag began.
void MainWindow::Pan(const curve::Canvas& canvas, double dx, double dy) {
    const std::optional<curve::View> view = plot_.CurrentView();
    if (!view) return;
    const std::optional<curve::View> panned = curve::Panned(*view, PlotArea(canvas), dx, dy);
    if (!panned) return;
    plot_.SetView(*panned);
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

void MainWindow::ResetView() {
    plot_.ResetView();
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

// Written in the separators stored with the entry, so that a later change of the regional settings
// does not alter them.
std::array<std::string, 3> MainWindow::RowNumbers(std::size_t entry) const {
    const RowsStore::Entry e = rows_.At(entry);
    return {numtext::WriteNumber(e.numbers.x, e.separators), numtext::WriteNumber(e.numbers.y, e.separators),
            numtext::WriteNumber(e.numbers.m, e.separators)};
}

std::string MainWindow::Readout() const {
    if (!hoveredEntry_) return {};
    const std::array<std::string, 3> n = RowNumbers(*hoveredEntry_);
    return "x = " + n[0] + "  y = " + n[1] + "  m = " + n[2];
}

std::string MainWindow::PlotDescription() const {
    // The shown table's equation first: with several tables drawn, which one
    // the marks belong to.
    std::string equation = shownTable_ && *shownTable_ < rows_.TableCount() ? TableEquation(*shownTable_) : "";
    // The row under the pointer takes precedence over the marked one.
    std::string marked;
    if (hoveredEntry_) {
        marked = Readout();
    } else if (markedEntry_) {
        const std::array<std::string, 3> n = RowNumbers(*markedEntry_);
        marked = "x = " + n[0] + "; y = " + n[1] + "; m = " + n[2];
    }
    if (equation.empty() && marked.empty()) return std::string(layout::kNoCurveText);
    // At least one part is empty here, so the two are joined without a separator.
    if (equation.empty() || marked.empty()) return equation + marked;
    return equation + "; " + marked;
}

// Places the marks in pixels for the current view; without a view the overlay stays empty.
// PictureDrawing passes false for withPointer to leave out the guide and the read-out.
curve::Overlay MainWindow::MakeOverlay(const curve::Canvas& canvas, bool withPointer) {
    curve::Overlay overlay;
    const std::optional<curve::View> view = plot_.CurrentView();
    if (!view) return overlay;
    const curve::Area area = PlotArea(canvas);
    // Each point is tested by itself: a row's y may be in view while its m is not, and then only
    // the first is marked.
    const auto inView = [&](double x, double v) -> std::optional<curve::Point> {
        if (!view->x.Holds(x) || !view->v.Holds(v)) return std::nullopt;
        return curve::ToPixel(*view, area, curve::Point{x, v});
    };
    const auto row = [&](std::size_t entry) {
        const table::SlopeRow n = rows_.At(entry).numbers;
        return curve::Overlay::Row{inView(n.x, n.y), inView(n.x, n.m)};
    };
    if (markedEntry_) {
        overlay.selected = row(*markedEntry_);
        const table::SlopeRow n = rows_.At(*markedEntry_).numbers;
        if (const auto secant = curve::Secant(*view, curve::Point{n.x, n.y}, n.m))
            overlay.secant = std::array<curve::Point, 2>{curve::ToPixel(*view, area, (*secant)[0]),
                                                         curve::ToPixel(*view, area, (*secant)[1])};
    }
    if (withPointer && hoveredEntry_) {
        overlay.hovered = row(*hoveredEntry_);
        const float x = rows_.At(*hoveredEntry_).numbers.x;
        // Only the x of the resulting pixel is used; the view's low value merely completes the
        // point.
        if (view->x.Holds(x)) overlay.guideAt = curve::ToPixel(*view, area, curve::Point{x, view->v.low}).x;
        overlay.readout = Readout();
    }
    return overlay;
}

save_flow::Flow MainWindow::SaveTableFlow(std::string_view lineEnd, save_flow::Clock clock) {
    save_flow::PiecesMaker pieces;
    if (CanSaveTable()) {
        // A view the pieces keep: of a literal, which outlives them.
        const std::string_view end = lineEnd == "\r\n" ? std::string_view("\r\n") : std::string_view("\n");
        // Captures this and reads rows_ and the decimal separator when the flow calls it, not now,
        // so the window must outlive the flow. If the table cannot be saved, the flow gets an
        // empty maker.
        pieces = [this, end](table_export::Format format) {
            return std::make_unique<table_export::Pieces>(format, rows_, SeparatorsInForce().DecimalSeparator,
                                                          table_export::FormattingThreads(), end, Names());
        };
    }
    return save_flow::Flow::Table(std::move(pieces), saves_.TableOpening(),
                                  [this](const std::string& path, std::size_t type) { saves_.TableSaved(path, type); },
                                  std::move(clock));
}

// The canvas is copied into the flow, but the picture is drawn when the flow asks for it, from the
// state at that moment.
save_flow::Flow MainWindow::SavePictureFlow(const curve::Canvas& canvas, save_flow::Clock clock) {
    return save_flow::Flow::Picture([this, canvas] { return PlotSvg(canvas); }, saves_.PictureOpening(),
                                    [this](const std::string& path, std::size_t type) { saves_.PictureSaved(path, type); },
                                    std::move(clock));
}

void MainWindow::SetShowAllTables(bool show) {
    if (show == showAll_) return;
    showAll_ = show;
    ++plotVersion_;
    Tell(Changes{.plot = true});
}

std::string MainWindow::TableName(std::size_t table) const {
    // A table's place in the list is its number for the run: Clear empties
    // the list, so the next table is f again, in f's colour.
    return table_text::TableName(table);
}

// The function returned holds this and must not outlive the window.
table_text::TableNames MainWindow::Names() const {
    return [this](std::size_t table) { return TableName(table); };
}

std::string MainWindow::TableEquation(std::size_t table) const {
    return table_text::TitleLine(rows_, table, TableName(table));
}

curve::look::Rgb MainWindow::ColourOf(std::size_t table) const {
    return curve::look::kTableColours[table % curve::look::kTableColourCount];
}

// The dash changes after each full round of colours. If there were 6 colours, table 7 would get
// colour 1 and dash 1, so a pair repeats only after colours times dashes tables.
int MainWindow::DashOf(std::size_t table) const {
    return static_cast<int>(table / curve::look::kTableColourCount % curve::look::kDashCount);
}

const curve::PlotTables& MainWindow::Tables(const curve::Canvas& canvas) {
    const TablesFor wanted{plot_.CurrentView(), PlotArea(canvas), shownTable_, showAll_, tablesVersion_};
    if (tablesFor_ != wanted) {
        // The key is stored after the tables: if MakeTables throws, the old key stays and the next
        // call tries again.
        tables_ = MakeTables(canvas);
        tablesFor_ = wanted;
    }
    return tables_;
}

// The legend starts with the shown table and the second series, then follows the list. The shown
// table is left out of others because its curve comes with the plot's own frame.
curve::PlotTables MainWindow::MakeTables(const curve::Canvas& canvas) const {
    curve::PlotTables tables;
    if (!shownTable_ || *shownTable_ >= rows_.TableCount()) return tables;
    const std::size_t shown = *shownTable_;
    tables.functionColour = ColourOf(shown);
    tables.functionDash = DashOf(shown);
    tables.legend.push_back({TableEquation(shown), tables.functionColour, tables.functionDash});
    tables.legend.push_back({curve::look::kSeriesName[1], curve::look::kSeriesColour[1], 0});
    const std::optional<curve::View> view = plot_.CurrentView();
    if (!showAll_ || !view) return tables;
    const curve::Area area = PlotArea(canvas);
    for (std::size_t t = 0; t < rows_.TableCount(); ++t) {
        if (t == shown) continue;
        const RowsStore::TableInfo info = rows_.Table(t);
        if (info.rows == 0) continue;
        tables.legend.push_back({TableEquation(t), ColourOf(t), DashOf(t)});
        // x grows from row to row: the first and the last row span the table.
        const curve::Range rowsX{rows_.Row(info, 0).x, rows_.Row(info, info.rows - 1).x};
        // Worked out from the table's inputs for this view and area; only two stored rows are
        // read, however long the table is.
        tables.others.push_back({t, curve::FunctionCurve(info.read, rowsX, *view, area), ColourOf(t), DashOf(t)});
    }
    return tables;
}

std::string MainWindow::PlotSvg(const curve::Canvas& canvas) {
    curve::Drawing drawing = PictureDrawing(canvas);
    curve::PlaceWords(drawing, Prepared(canvas).metrics);
    return curve::Svg(drawing, canvas.width, canvas.height);
}

curve::Canvas MainWindow::Prepared(const curve::Canvas& canvas) const {
    curve::Canvas prepared = widths_.Measured(canvas);
    const LabelRoomFor wanted{shownTable_, tablesVersion_, canvas.metrics.em, canvas.metrics.smallHeight, canvas.dpi};
    if (labelRoomFor_ != wanted) {
        // Measured on the full extent, not the current view, so that the plot area keeps its width
        // while the user zooms and pans.
        const std::optional<curve::View> full = curve::FullExtent(plot_.Table());
        labelRoom_ = full ? curve::YLabelRoom(prepared.metrics, curve::Ticks(full->v, plot_.Table().Separators())) : 0;
        labelRoomFor_ = wanted;
    }
    prepared.yLabelRoom = labelRoom_;
    return prepared;
}

curve::Area MainWindow::PlotArea(const curve::Canvas& canvas) const { return curve::PlotArea(Prepared(canvas)); }

// Shows the current view and the marked row but nothing of the pointer, so that a saved picture
// does not depend on where it stands.
curve::Drawing MainWindow::PictureDrawing(const curve::Canvas& canvas) {
    const curve::Canvas measured = Prepared(canvas);
    return curve::Draw(PlotFrame(measured), measured, MakeOverlay(measured, false), Tables(measured));
}

// Whatever changes the picture must raise plotVersion_, or this returns the previous drawing.
const curve::Drawing& MainWindow::PlotDrawing(const curve::Canvas& canvas) {
    const DrawnFor wanted{canvas.width, canvas.height, canvas.metrics.em, canvas.metrics.smallHeight, plotVersion_};
    if (drawnFor_ != wanted) {
        const curve::Canvas measured = Prepared(canvas);
        curve::Drawing before = std::move(drawing_);
        // Saved first, as Draw overwrites baseEnd_ through the pointer it is given.
        const std::size_t baseBefore = baseEnd_;
        drawing_ = curve::Draw(PlotFrame(measured), measured, MakeOverlay(measured, true), Tables(measured), &baseEnd_);
        // The size is checked before std::equal, which would otherwise read past the end of a
        // shorter old drawing. baseVersion_ stays when the leading items are equal, so a change
        // behind them does not count as a new base.
        const bool sameBase = baseEnd_ == baseBefore && baseEnd_ <= before.size() &&
                              std::equal(drawing_.begin(), drawing_.begin() + static_cast<std::ptrdiff_t>(baseEnd_), before.begin());
        if (!sameBase) ++baseVersion_;
        drawnFor_ = wanted;
    }
    return drawing_;
}

}  // namespace window
