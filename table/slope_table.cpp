#include "table/slope_table.h"

#include <cmath>

#include "numtext/numtext.h"
#include "table/checked_float.h"

namespace table {

namespace {

using checked::Add;
using checked::Div;
using checked::Less;
using checked::Mul;
using checked::Narrow;
using checked::Sub;

// y = ((b*x) + ((x*x)*a)) + c, each step rounded in 64 bits, in this grouping.
double fx(double a, double b, double c, double x) {
    double p = Mul(x, x);
    p = Mul(p, a);
    double q = Mul(b, x);
    q = Add(q, p);
    q = Add(q, c);
    return q;
}

// Forward difference quotient. x + h is rounded before the call while the
// quotient divides by h itself, so for |x| above 2^37 the slope is 0.
double fxableitung(double a, double b, double c, double x) {
    constexpr double h = 0.00001;
    const double u = fx(a, b, c, Add(x, h));
    const double v = fx(a, b, c, x);
    return Div(Sub(u, v), h);
}

float ReadField(const std::string& text) { return Narrow(numtext::ReadNumber(text)); }

// Follows x = x1, x1 + sw, ... as the row loop will. True when the loop ends
// within kMaxRows rows or meets a NaN or an overflow, which the loop itself
// then reports where it happens.
bool TableEnds(float x1, float x2, float sw) {
    float x = x1;
    for (long row = 0; row < kMaxRows; ++row) {
        const float next = x + sw;
        if (std::isnan(next) || std::isnan(x2)) return true;
        if (std::isinf(next) && std::isfinite(x) && std::isfinite(sw)) return true;
        if (!(next < x2)) return true;
        x = next;
    }
    return false;
}

// Builds the row into a buffer that keeps its capacity from row to row.
void WriteRow(std::string& row, float x, float y, float m) {
    row.clear();
    row += numtext::WriteNumber(x);
    row += kColumnSeparator;
    row += numtext::WriteNumber(y);
    row += kColumnSeparator;
    row += numtext::WriteNumber(m);
}

// Makes each row's text as it comes, for the callers that want text.
class TextSink final : public TableSink {
public:
    TextSink(const AppendRow& append, const RowValues& values) : append_(append), values_(values) { row_.reserve(64); }
    void Header() override { append_(std::string(kHeader)); }
    void Row(const SlopeRow& r) override {
        WriteRow(row_, r.x, r.y, r.m);
        append_(row_);
        if (values_) values_(r);
    }

private:
    const AppendRow& append_;
    const RowValues& values_;
    std::string row_;  // keeps its capacity from row to row
};

}  // namespace

void AppendSlopeTable(const SlopeInputs& texts, const AppendRow& append) { AppendSlopeTable(texts, append, nullptr); }

void AppendSlopeTable(const SlopeInputs& texts, const AppendRow& append, const RowValues& values) {
    TextSink sink(append, values);
    FillSlopeTable(texts, sink);
}

void FillSlopeTable(const SlopeInputs& texts, TableSink& sink) {
    // Each field is read and narrowed before the next one is looked at, so
    // the first bad field in this order is the one reported.
    const float a = ReadField(texts.a);
    const float b = ReadField(texts.b);
    const float c = ReadField(texts.c);
    const float x1 = ReadField(texts.x1);
    const float x2 = ReadField(texts.x2);
    const float sw = ReadField(texts.sw);
    sink.Read(SlopeValues{a, b, c, x1, x2, sw});

    if (!TableEnds(x1, x2, sw)) throw StepWidthError();

    sink.Header();
    float x = x1;
    do {
        const float y = Narrow(fx(a, b, c, x));
        const float m = Narrow(fxableitung(a, b, c, x));
        sink.Row(SlopeRow{x, y, m});
        x = checked::Add(x, sw);
    } while (Less(x, x2));
}

}  // namespace table
