/*
 * Checks how analysis::Analyse turns the coefficients of ax² + bx + c into two German lines of
 * text and a list of labelled marks. The first test feeds it a table of functions and compares
 * both lines and the labels. The other two read the marks' coordinates directly, which the two
 * decimals of the text would round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "window/analysis.h"

namespace {

// The decimal separator comes first, then the one that groups thousands.
constexpr numtext::NumberSettingsRecord kGerman{',', '.'};
constexpr numtext::NumberSettingsRecord kEnglish{'.', ','};
constexpr float kInf = std::numeric_limits<float>::infinity();

table::SlopeValues Abc(float a, float b, float c) { return {a, b, c, 0, 1, 1}; }

// Keeps the marks' order, so comparing the result checks count and order too: the vertex first,
// then the roots from left to right.
std::vector<std::string> Labels(const analysis::KeyPoints& k) {
    std::vector<std::string> labels;
    for (const analysis::Mark& m : k.marks) labels.push_back(m.label);
    return labels;
}

TEST(AnalysisTest, TextsForEachKindOfFunction) {
    struct Case {
        const char* what;
        table::SlopeValues read;
        numtext::NumberSettingsRecord separators;
        const char* first;
        const char* second;
        std::vector<std::string> marks;
    };
    // By hand for 1, 2, -3: the vertex is at x = -2 / 2 = -1, y = 1 - 2 - 3 = -4, and D = 4 + 12 =
    // 16 gives the roots -3 and 1. With a = 1e-45f and b = 1e38f the vertex lies near x = -4e82,
    // past the float range, so the text reads -Inf while the marks remain.
    const Case cases[] = {
        {"worked example", Abc(1, 2, -3), kGerman, "Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt",
         "Nullstellen x\u2081 = -3,00, x\u2082 = 1,00", {"S", "N\u2081", "N\u2082"}},
        {"worked example, other separators", Abc(1, 2, -3), kEnglish, "Scheitelpunkt S(-1.00 | -4.00), Tiefpunkt",
         "Nullstellen x\u2081 = -3.00, x\u2082 = 1.00", {"S", "N\u2081", "N\u2082"}},
        {"double root", Abc(1, -2, 1), kGerman, "Scheitelpunkt S(1,00 | 0,00), Tiefpunkt", "Doppelte Nullstelle x = 1,00",
         {"S", "N"}},
        {"no root", Abc(1, 0, 1), kGerman, "Scheitelpunkt S(0,00 | 1,00), Tiefpunkt", "Keine Nullstellen", {"S"}},
        {"opening downwards, roots sorted", Abc(-2, 4, 6), kGerman, "Scheitelpunkt S(1,00 | 8,00), Hochpunkt",
         "Nullstellen x\u2081 = -1,00, x\u2082 = 3,00", {"S", "N\u2081", "N\u2082"}},
        {"line", Abc(0, 2, -3), kGerman, "Gerade, kein Scheitelpunkt", "Nullstelle x = 1,50", {"N"}},
        {"line, grouped thousands", Abc(0, 1, -1234.5f), kEnglish, "Gerade, kein Scheitelpunkt", "Nullstelle x = 1,234.50",
         {"N"}},
        {"constant", Abc(0, 0, 5), kGerman, "Konstante Funktion", "Keine Nullstellen", {}},
        {"zero everywhere", Abc(0, 0, 0), kGerman, "Konstante Funktion", "Jedes x ist Nullstelle", {}},
        {"beyond the 32-bit range", Abc(1e-45f, 1e38f, 0), kGerman, "Scheitelpunkt S(-Inf | -Inf), Tiefpunkt",
         "Nullstellen x\u2081 = -Inf, x\u2082 = 0,00", {"S", "N\u2081", "N\u2082"}},
        {"a infinite", Abc(kInf, 1, 1), kGerman, "", "", {}},
        {"b NaN", Abc(1, std::nanf(""), 1), kGerman, "", "", {}},
        {"c minus infinity", Abc(1, 1, -kInf), kGerman, "", "", {}},
    };
    for (const Case& c : cases) {
        const analysis::KeyPoints k = analysis::Analyse(c.read, c.separators);
        EXPECT_EQ(k.firstLine, c.first) << c.what;
        EXPECT_EQ(k.secondLine, c.second) << c.what;
        EXPECT_EQ(Labels(k), c.marks) << c.what;
    }
    EXPECT_EQ(analysis::Analyse(std::nullopt, kGerman).firstLine, "");
}

TEST(AnalysisTest, TheSmallRootKeepsItsDigits) {
    // b*b is much larger than 4ac: the schoolbook (-b + sqrt(D)) / 2a loses
    // every digit of the small root and gives 0.
    const analysis::KeyPoints k = analysis::Analyse(Abc(1, 1e8f, 1), kGerman);
    EXPECT_EQ(k.secondLine, "Nullstellen x\u2081 = -100.000.000,00, x\u2082 = 0,00");
    // Ends the test here if a mark is absent, as the indexing below needs all three.
    ASSERT_EQ(k.marks.size(), 3u);
    const double small = k.marks[2].x;
    // Allows an error of four steps between neighbouring doubles at 1e-8.
    EXPECT_LE(std::fabs(small - -1e-8), 4 * (std::nextafter(1e-8, 1.0) - 1e-8)) << small;
    EXPECT_EQ(k.marks[1].x, -1e8);
    // Doubles just below 1e8 lie about 1.5e-8 apart, so the rounded square root leaves about
    // -7.5e-9 here instead of -1e-8.
    const double b = 1e8, schoolbook = (-b + std::sqrt(b * b - 4)) / 2;
    EXPECT_GT(std::fabs(schoolbook - small), 1e-9);
}

TEST(AnalysisTest, MarksLieOnTheCurve) {
    const analysis::KeyPoints k = analysis::Analyse(Abc(1, 2, -3), kGerman);
    ASSERT_EQ(k.marks.size(), 3u);
    // Compared exactly: these small whole numbers, and the root of D = 16, have no rounding in
    // binary.
    EXPECT_EQ(k.marks[0].x, -1);
    EXPECT_EQ(k.marks[0].y, -4);
    EXPECT_EQ(k.marks[1].x, -3);
    EXPECT_EQ(k.marks[2].x, 1);
    EXPECT_EQ(k.marks[1].y, 0);
}

}  // namespace
