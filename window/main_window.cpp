#include "window/main_window.h"

#include <utility>

#include "window/calculation.h"
#include "window/table_text.h"

namespace window {

void LoadSeparators() {
    numtext::UseUsersDefaultLocale();
    numtext::LoadNumberSettings();
}

Separators SeparatorsInForce() { return numtext::NumberSettings; }

void MainWindow::Click(const FieldTexts& texts) {
    // The separators of the click's start: the table's rows are written in
    // them, and so are the vertex and roots.
    const Separators separators = SeparatorsInForce();
    const std::size_t listed = rows_.Count();
    Calculation result;
    result.curves = plot_.Recycled();
    // The list, the plot and the info label show what the click did, also
    // when an error ended it; the error then goes on to the report.
    const auto finish = [&] {
        Show(analysis::Analyse(result.read, separators), std::move(result.curves));
        Tell(Changes{.list = rows_.Count() != listed, .plot = true, .info = true});
    };
    try {
        Calculate(texts, rows_, result);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void MainWindow::Clear() {
    rows_.Clear();
    plot_.Clear();
    ++plotShown_;
    keyPoints_ = analysis::KeyPoints();
    Tell(Changes{.list = true, .plot = true, .info = true});
}

std::optional<std::string> MainWindow::CopyText() const {
    if (rows_.Empty()) return std::nullopt;
    return table_text::TabSeparated(rows_);
}

// The thread locale stays the one chosen at start-up: its separators are read again.
void MainWindow::RegionalSettingsChanged() { numtext::LoadNumberSettings(); }

void MainWindow::Show(analysis::KeyPoints keyPoints, curve::TableCurves curves) {
    keyPoints_ = std::move(keyPoints);
    plot_.Show(std::move(curves), keyPoints_.marks);
    ++plotShown_;
}

const curve::Drawing& MainWindow::PlotDrawing(const curve::Canvas& canvas) {
    const DrawnFor wanted{canvas.width, canvas.height, canvas.metrics.em, canvas.metrics.smallHeight, plotShown_};
    if (drawnFor_ != wanted) {
        drawing_ = curve::Draw(PlotFrame(canvas), canvas);
        drawnFor_ = wanted;
    }
    return drawing_;
}

}  // namespace window
