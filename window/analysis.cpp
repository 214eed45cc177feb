#include "window/analysis.h"

#include <cmath>
#include <limits>
#include <utility>

namespace analysis {

namespace {

// y = ((b*x) + ((x*x)*a)) + c in 64 bits, grouped as the table computes y.
double F(double a, double b, double c, double x) { return ((b * x) + ((x * x) * a)) + c; }

// 64 -> 32 bits, round to nearest even. A value beyond the 32-bit range
// becomes an infinity of its sign instead of an error: the analysis only
// shows it.
float Narrow(double value) {
    // The smallest magnitude that rounds to infinity: 2^128 - 2^103.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (std::fabs(value) >= kOverflow) return std::signbit(value) ? -kInfinity : kInfinity;
    return static_cast<float>(value);
}

class Writer {
public:
    explicit Writer(numtext::NumberSettingsRecord separators) : separators_(separators) {}
    std::string operator()(double value) const { return numtext::WriteNumber(Narrow(value), separators_); }

private:
    numtext::NumberSettingsRecord separators_;
};

constexpr const char* kSub1 = "\u2081";
constexpr const char* kSub2 = "\u2082";

}  // namespace

KeyPoints Analyse(const table::SlopeValues& read, numtext::NumberSettingsRecord separators) {
    KeyPoints k;
    if (!std::isfinite(read.a) || !std::isfinite(read.b) || !std::isfinite(read.c)) return k;
    const Writer write(separators);
    const double a = read.a, b = read.b, c = read.c;

    if (a == 0) {
        if (b == 0) {
            k.firstLine = "Konstante Funktion";
            k.secondLine = c == 0 ? "Jedes x ist Nullstelle" : "Keine Nullstellen";
            return k;
        }
        const double r = -c / b;
        k.firstLine = "Gerade, kein Scheitelpunkt";
        k.secondLine = "Nullstelle x = " + write(r);
        k.marks.push_back({"N", r, 0});
        return k;
    }

    const double xs = -b / (2 * a);
    const double ys = F(a, b, c, xs);
    k.firstLine = "Scheitelpunkt S(" + write(xs) + " | " + write(ys) + "), " + (a > 0 ? "Tiefpunkt" : "Hochpunkt");
    k.marks.push_back({"S", xs, ys});

    // b, a and c come from 32-bit values: b*b and a*c are exact in 64 bits
    // (at most 48 significant bits each), so the discriminant is rounded
    // once, at the subtraction, and its sign is always right.
    const double discriminant = b * b - 4 * (a * c);
    if (discriminant < 0) {
        k.secondLine = "Keine Nullstellen";
        return k;
    }
    if (discriminant == 0) {
        k.secondLine = "Doppelte Nullstelle x = " + write(xs);
        k.marks.push_back({"N", xs, 0});
        return k;
    }
    // The root whose computation adds b and the root of the discriminant
    // with the same sign loses nothing; the other comes from the product of
    // the roots, c / a, rather than from a difference of nearly equal values.
    const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
    double r1 = q / a;
    double r2 = c / q;
    if (r2 < r1) std::swap(r1, r2);
    k.secondLine = std::string("Nullstellen x") + kSub1 + " = " + write(r1) + ", x" + kSub2 + " = " + write(r2);
    k.marks.push_back({std::string("N") + kSub1, r1, 0});
    k.marks.push_back({std::string("N") + kSub2, r2, 0});
    return k;
}

}  // namespace analysis
