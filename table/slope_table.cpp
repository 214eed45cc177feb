#include "table/slope_table.h"

#include <cmath>

#include "numtext/numtext.h"
#include "table/checked_float.h"

namespace table {

namespace {

using checked::Less;
using checked::Narrow;

// The two ways of doing the arithmetic: as it is, and with every operation
// checked for the faults a trapping unit would raise.
struct Plain {
    static double Add(double l, double r) { return l + r; }
    static double Sub(double l, double r) { return l - r; }
    static double Mul(double l, double r) { return l * r; }
    static double Div(double l, double r) { return l / r; }
};
struct Checked {
    static double Add(double l, double r) { return checked::Add(l, r); }
    static double Sub(double l, double r) { return checked::Sub(l, r); }
    static double Mul(double l, double r) { return checked::Mul(l, r); }
    static double Div(double l, double r) { return checked::Div(l, r); }
};

// y = ((b*x) + ((x*x)*a)) + c, each step rounded in 64 bits, in this grouping.
template <class Op>
double fx(double a, double b, double c, double x) {
    double p = Op::Mul(x, x);
    p = Op::Mul(p, a);
    double q = Op::Mul(b, x);
    q = Op::Add(q, p);
    q = Op::Add(q, c);
    return q;
}

// Forward difference quotient. x + h is rounded before the call while the
// quotient divides by h itself, so for |x| above 2^37 the slope is 0.
template <class Op>
double fxableitung(double a, double b, double c, double x) {
    constexpr double h = 0.00001;
    const double u = fx<Op>(a, b, c, Op::Add(x, h));
    const double v = fx<Op>(a, b, c, x);
    return Op::Div(Op::Sub(u, v), h);
}

// Each operation above turns a NaN or an infinity into a NaN or an
// infinity again (the only divisor is h), so a finite result means that no
// step met a fault. Only a result that is not finite is worked out again
// with the checks, which then raise the fault where it happened or let a
// quiet NaN through.
double Y(double a, double b, double c, double x) {
    const double y = fx<Plain>(a, b, c, x);
    return std::isfinite(y) ? y : fx<Checked>(a, b, c, x);
}
double M(double a, double b, double c, double x) {
    const double m = fxableitung<Plain>(a, b, c, x);
    return std::isfinite(m) ? m : fxableitung<Checked>(a, b, c, x);
}

float ReadField(const std::string& text) { return Narrow(numtext::ReadNumber(text)); }

// Follows x = x1, x1 + sw, ... as the row loop will. The number of rows
// when the loop ends within kMaxRows rows or meets a NaN or an overflow
// (which the loop itself then reports where it happens); 0 when it does not end.
long RowsOfTable(float x1, float x2, float sw) {
    float x = x1;
    for (long row = 1; row <= kMaxRows; ++row) {
        const float next = x + sw;
        if (std::isnan(next) || std::isnan(x2)) return row;
        if (std::isinf(next) && std::isfinite(x) && std::isfinite(sw)) return row;
        if (!(next < x2)) return row;
        x = next;
    }
    return 0;
}

}  // namespace

double FunctionAt(const SlopeValues& v, double x) { return fx<Plain>(v.a, v.b, v.c, x); }
double SlopeAt(const SlopeValues& v, double x) { return fxableitung<Plain>(v.a, v.b, v.c, x); }

void AppendRowText(const SlopeRow& row, numtext::NumberSettingsRecord separators, std::string_view columnSeparator,
                   std::string& out) {
    // Written into a buffer on the stack and appended once: the list makes
    // the text of every row it paints, the copy the text of every row.
    constexpr std::size_t kLongestSeparator = 8;
    char text[3 * numtext::kMaxNumberTextLength + 2 * kLongestSeparator];
    if (columnSeparator.size() > kLongestSeparator) columnSeparator = columnSeparator.substr(0, kLongestSeparator);
    std::size_t length = numtext::WriteNumberTo(row.x, separators, text);
    for (const float value : {row.y, row.m}) {
        columnSeparator.copy(text + length, columnSeparator.size());
        length += columnSeparator.size();
        length += numtext::WriteNumberTo(value, separators, text + length);
    }
    out.append(text, length);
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

    const long rows = RowsOfTable(x1, x2, sw);
    if (rows == 0) throw StepWidthError();
    sink.Expect(rows);

    sink.Header();
    float x = x1;
    do {
        const float y = Narrow(Y(a, b, c, x));
        const float m = Narrow(M(a, b, c, x));
        sink.Row(SlopeRow{x, y, m});
        x = checked::Add(x, sw);
    } while (Less(x, x2));
}

}  // namespace table
