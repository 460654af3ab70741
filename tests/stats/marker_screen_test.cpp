// The screen of markers against independent computation: the area as a
// Mann-Whitney count over every (positive, negative) pair and DeLong's
// standard error from its definition, with the weighted cases written out
// as repeated cases; the adjustments against tables worked out by hand.

#include "stats/marker_screen.h"
#include "stats/roc_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double MISSING = -1.0e36;
constexpr double Z95 = 1.959963984540054;

struct Brute {
    long long nNeg = 0, nPos = 0;
    double area = MISSING, se = MISSING;
};

// Over the cases with a value, every case written out weight times.
Brute bruteDeLong(const std::vector<double>& x, const std::vector<unsigned char>& positive,
                  const std::vector<int>& weight, bool low)
{
    std::vector<double> pos, neg;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] > MISSING)) continue;
        for (int w = 0; w < weight[i]; ++w) (positive[i] ? pos : neg).push_back(low ? -x[i] : x[i]);
    }
    Brute b;
    b.nNeg = static_cast<long long>(neg.size());
    b.nPos = static_cast<long long>(pos.size());
    const double m = static_cast<double>(pos.size()), n = static_cast<double>(neg.size());
    auto psi = [](double p, double q) { return p > q ? 1.0 : p == q ? 0.5 : 0.0; };
    std::vector<double> v10, v01;
    for (double p : pos) {
        double s = 0;
        for (double q : neg) s += psi(p, q);
        v10.push_back(s / n);
    }
    for (double q : neg) {
        double s = 0;
        for (double p : pos) s += psi(p, q);
        v01.push_back(s / m);
    }
    double s = 0;
    for (double v : v10) s += v;
    b.area = s / m;
    double s10 = 0, s01 = 0;
    for (double v : v10) s10 += (v - b.area) * (v - b.area);
    for (double v : v01) s01 += (v - b.area) * (v - b.area);
    b.se = std::sqrt(s10 / (m - 1) / m + s01 / (n - 1) / n);
    return b;
}

// A small table of columns with the pointers the input wants.
struct Table {
    int n = 0;
    std::vector<std::vector<double>> columns;
    std::vector<unsigned char> positive;
    std::vector<int> weight;

    ScreenInput input(ScreenDirection d, int threads = 1) const
    {
        ScreenInput in;
        in.n = n;
        for (const auto& c : columns) in.columns.push_back(c.data());
        in.positive = positive.data();
        in.weight = weight.data();
        in.direction = d;
        in.z = Z95;
        in.threads = threads;
        return in;
    }
};

// Markers of a few distinct values (many ties), some missing, weights 1 to 3.
Table randomTable(int n, int k, unsigned seed)
{
    std::mt19937 rng(seed);
    Table t;
    t.n = n;
    for (int i = 0; i < n; ++i) {
        t.positive.push_back(static_cast<unsigned char>(rng() % 3 == 0));
        t.weight.push_back(1 + static_cast<int>(rng() % 3));
    }
    for (int j = 0; j < k; ++j) {
        std::vector<double> c;
        const int levels = 2 + j % 9;
        const double shift = (j % 5 - 2) * 0.7;  // some markers point the other way
        for (int i = 0; i < n; ++i) {
            if (rng() % 10 == 0) {
                c.push_back(MISSING);
                continue;
            }
            const double v = std::floor((rng() % 1000) / 1000.0 * levels + (t.positive[i] ? shift : 0.0));
            c.push_back(v);
        }
        t.columns.push_back(c);
    }
    return t;
}

double twoSided(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

TEST(MarkerScreen, EachMarkerAgreesWithMannWhitneyAndDeLongByDefinition)
{
    const Table t = randomTable(60, 40, 11);
    for (ScreenDirection d : {ScreenDirection::High, ScreenDirection::Low}) {
        MarkerScreen s;
        SCREENMARKERS(t.input(d), s);
        ASSERT_EQ(s.markers.size(), t.columns.size());
        for (std::size_t j = 0; j < t.columns.size(); ++j) {
            SCOPED_TRACE("marker " + std::to_string(j) + (d == ScreenDirection::Low ? " low" : " high"));
            const Brute b = bruteDeLong(t.columns[j], t.positive, t.weight, d == ScreenDirection::Low);
            const ScreenedMarker& m = s.markers[j];
            EXPECT_EQ(m.column, static_cast<int>(j));
            EXPECT_EQ(m.note, ScreenNote::None);
            EXPECT_EQ(m.nNeg, b.nNeg);
            EXPECT_EQ(m.nPos, b.nPos);
            EXPECT_NEAR(m.area, b.area, 1e-13);
            EXPECT_NEAR(m.seArea, b.se, 1e-13);
            EXPECT_NEAR(m.lower, std::max(0.0, b.area - Z95 * b.se), 1e-12);
            EXPECT_NEAR(m.upper, std::min(1.0, b.area + Z95 * b.se), 1e-12);
            EXPECT_NEAR(m.z, (b.area - 0.5) / b.se, 1e-11);
            EXPECT_NEAR(m.p, twoSided((b.area - 0.5) / b.se), 1e-12);
            EXPECT_EQ(m.lowPositive, d == ScreenDirection::Low);
        }
        EXPECT_EQ(s.tested, 40);
    }
}

// Three negatives (1, 2, 3) and three positives (2, 4, 5): the positive 2
// is above one negative and tied with one, so A = (1.5 + 3 + 3) / 9.
// Components: positives 0.5, 1, 1; negatives 1, 2.5 / 3, 2 / 3.
TEST(MarkerScreen, SmallSampleWorkedByHand)
{
    Table t;
    t.n = 6;
    t.columns = {{1, 2, 3, 2, 4, 5}};
    t.positive = {0, 0, 0, 1, 1, 1};
    t.weight = {1, 1, 1, 1, 1, 1};
    MarkerScreen s;
    SCREENMARKERS(t.input(ScreenDirection::High), s);
    const double A = 7.5 / 9.0;
    const double v10[] = {0.5, 1.0, 1.0};            // shares of negatives below each positive
    const double v01[] = {1.0, 2.5 / 3.0, 2.0 / 3.0};  // shares of positives above each negative
    double s10 = 0, s01 = 0;
    for (double v : v10) s10 += (v - A) * (v - A);
    for (double v : v01) s01 += (v - A) * (v - A);
    const double se = std::sqrt(s10 / 6.0 + s01 / 6.0);
    EXPECT_NEAR(s.markers[0].area, A, 1e-15);
    EXPECT_NEAR(s.markers[0].seArea, se, 1e-15);
}

// Negative values sort below positive ones, and -0 is the same value as +0:
// negatives -3, -0, 2 and positives 0, -1, 5 give 1.5 + 1 + 3 of 9 pairs.
TEST(MarkerScreen, NegativeValuesAndSignedZeros)
{
    Table t;
    t.n = 6;
    t.columns = {{-3, -0.0, 2, 0.0, -1, 5}};
    t.positive = {0, 0, 0, 1, 1, 1};
    t.weight = {1, 1, 1, 1, 1, 1};
    MarkerScreen s;
    SCREENMARKERS(t.input(ScreenDirection::High), s);
    EXPECT_NEAR(s.markers[0].area, 5.5 / 9.0, 1e-15);
    const Brute b = bruteDeLong(t.columns[0], t.positive, t.weight, false);
    EXPECT_NEAR(s.markers[0].seArea, b.se, 1e-15);
}

TEST(MarkerScreen, EitherDirectionTakesTheLargerAreaAndNamesIt)
{
    const Table t = randomTable(80, 30, 5);
    MarkerScreen high, either;
    SCREENMARKERS(t.input(ScreenDirection::High), high);
    SCREENMARKERS(t.input(ScreenDirection::Either), either);
    int flipped = 0;
    for (std::size_t j = 0; j < t.columns.size(); ++j) {
        SCOPED_TRACE(j);
        const ScreenedMarker &h = high.markers[j], &e = either.markers[j];
        const bool low = h.area < 0.5;
        flipped += low;
        EXPECT_EQ(e.lowPositive, low);
        EXPECT_NEAR(e.area, std::max(h.area, 1.0 - h.area), 1e-15);
        EXPECT_GE(e.area, 0.5);
        EXPECT_DOUBLE_EQ(e.seArea, h.seArea);
        EXPECT_NEAR(e.z, std::fabs(h.z), 1e-12);
        // The two-sided test is the same whichever way the marker points.
        EXPECT_NEAR(e.p, h.p, 1e-15);
        const Brute b = bruteDeLong(t.columns[j], t.positive, t.weight, low);
        EXPECT_NEAR(e.area, b.area, 1e-13);
        EXPECT_NEAR(e.lower, std::max(0.0, b.area - Z95 * b.se), 1e-12);
    }
    EXPECT_GT(flipped, 3);  // the table has markers of both directions
    EXPECT_LT(flipped, 27);
}

// Marker 0 has a value only where marker 1 is missing, and the reverse:
// neither removes the other's cases.
TEST(MarkerScreen, AMissingValueRemovesTheCaseFromItsMarkerOnly)
{
    Table t;
    t.n = 8;
    t.positive = {0, 0, 0, 0, 1, 1, 1, 1};
    t.weight = {1, 1, 1, 1, 1, 1, 1, 2};
    t.columns = {{1, 2, MISSING, MISSING, 3, 4, MISSING, MISSING}, {MISSING, MISSING, 1, 2, MISSING, MISSING, 2, 0}};
    MarkerScreen s;
    SCREENMARKERS(t.input(ScreenDirection::High), s);
    EXPECT_EQ(s.markers[0].nNeg, 2);
    EXPECT_EQ(s.markers[0].nPos, 2);
    EXPECT_EQ(s.markers[0].area, 1.0);
    EXPECT_EQ(s.markers[1].nNeg, 2);
    EXPECT_EQ(s.markers[1].nPos, 3);  // the weight of the last case
    // Positives 2 (ties 2, above 1) and 0 twice (below both): (1.5 + 0 + 0) / (2 * 3).
    EXPECT_DOUBLE_EQ(s.markers[1].area, 1.5 / 6.0);
}

// What a marker cannot give is said, and only markers with a p form the
// family of the adjustments.
TEST(MarkerScreen, MarkersLeftOutCarryTheirReason)
{
    Table t;
    t.n = 6;
    t.positive = {0, 0, 0, 1, 1, 1};
    t.weight = {1, 1, 1, 1, 1, 1};
    const double M = MISSING;
    t.columns = {
        {M, M, M, M, M, M},        // no values
        {1, 2, 3, M, M, M},        // no positives
        {M, M, M, 1, 2, 3},        // no negatives
        {7, 7, 7, 7, M, 7},        // constant
        {1, M, M, 2, 3, 1},        // one negative: area, no standard error
        {1, 2, 2, M, M, 3},        // one positive
        {1, 2, 3, 4, 5, 6},        // complete separation: standard error 0
        {1, 3, 5, 2, 4, 6},        // an ordinary marker
        {6, 4, 2, 5, 3, 1},        // its mirror
    };
    MarkerScreen s;
    SCREENMARKERS(t.input(ScreenDirection::High), s);
    const ScreenNote expected[] = {ScreenNote::NoValues,     ScreenNote::NoPositives,  ScreenNote::NoNegatives,
                                   ScreenNote::SingleValue,  ScreenNote::FewNegatives, ScreenNote::FewPositives,
                                   ScreenNote::ZeroError,    ScreenNote::None,         ScreenNote::None};
    for (std::size_t j = 0; j < t.columns.size(); ++j) {
        SCOPED_TRACE(j);
        const ScreenedMarker& m = s.markers[j];
        EXPECT_EQ(m.note, expected[j]);
        const bool hasArea = j >= 4;
        EXPECT_EQ(m.area > M, hasArea);
        EXPECT_EQ(m.seArea > M, j >= 6);
        EXPECT_EQ(m.p > M, j >= 7);
        EXPECT_EQ(m.lower > M, j >= 7);
        EXPECT_EQ(m.pHolm > M, j >= 7);
        EXPECT_EQ(m.q > M, j >= 7);
    }
    EXPECT_EQ(s.markers[3].nNeg, 3);
    EXPECT_EQ(s.markers[3].nPos, 2);
    EXPECT_DOUBLE_EQ(s.markers[4].area, (1.0 + 1.0 + 0.5) / 3.0);  // positives 2, 3 above the negative 1, 1 tied
    EXPECT_DOUBLE_EQ(s.markers[5].area, 1.0);
    EXPECT_EQ(s.markers[6].area, 1.0);
    EXPECT_EQ(s.markers[6].seArea, 0.0);
    EXPECT_EQ(s.tested, 2);
    // Two markers of one p each (mirrors share the two-sided p): Holm 2p, BH 2p/2.
    EXPECT_NEAR(s.markers[7].pHolm, std::min(1.0, 2.0 * s.markers[7].p), 1e-15);
    EXPECT_NEAR(s.markers[7].q, s.markers[7].p, 1e-15);
    EXPECT_DOUBLE_EQ(s.markers[7].area, 1.0 - s.markers[8].area);
}

// m = 9 p-values (one missing, outside the family), two of them tied.
// Sorted: 0.001 0.008 0.012 0.041 0.041 0.042 0.09 0.2 0.6.
// Holm (m - r + 1) p with the running maximum: 0.009 0.064 0.084 0.246
// 0.246 (5 x 0.041 = 0.205 below it) 0.246 (0.168) 0.27 0.4 0.6.
// BH m p / r with the running minimum from the top: 0.6, 0.225, 0.81 / 7,
// 0.063, then 0.0738 and 0.09225 give way to 0.063, 0.036 (0.108 / 3),
// 0.036, 0.009.
TEST(MarkerScreen, HolmAndBenjaminiHochbergWorkedByHand)
{
    const std::vector<double> p = {0.041, 0.001, MISSING, 0.6, 0.012, 0.041, 0.008, 0.09, 0.042, 0.2};
    const std::vector<double> holm = {0.246, 0.009, MISSING, 0.6, 0.084, 0.246, 0.064, 0.27, 0.246, 0.4};
    const std::vector<double> bh = {0.063, 0.009, MISSING, 0.6, 0.036, 0.063, 0.036, 0.81 / 7.0, 0.063, 0.225};
    const std::vector<double> gotHolm = HOLMADJUST(p), gotBh = BHADJUST(p);
    for (std::size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(gotHolm[i], holm[i], 1e-15);
        EXPECT_NEAR(gotBh[i], bh[i], 1e-15);
    }
    // Capped at 1: Holm 2 x 0.5 = 1 and then 1; BH 0.6 for both.
    const std::vector<double> high = {0.6, 0.5};
    EXPECT_EQ(HOLMADJUST(high), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(BHADJUST(high), (std::vector<double>{0.6, 0.6}));
}

TEST(MarkerScreen, ThreadsGiveTheSameFiguresBitForBit)
{
    const Table t = randomTable(300, 203, 17);
    MarkerScreen one;
    SCREENMARKERS(t.input(ScreenDirection::Either, 1), one);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        MarkerScreen many;
        SCREENMARKERS(t.input(ScreenDirection::Either, threads), many);
        ASSERT_EQ(many.markers.size(), one.markers.size());
        EXPECT_EQ(many.tested, one.tested);
        for (std::size_t j = 0; j < one.markers.size(); ++j) {
            const ScreenedMarker &a = one.markers[j], &b = many.markers[j];
            const double fa[] = {a.area, a.seArea, a.lower, a.upper, a.z, a.p, a.pHolm, a.q};
            const double fb[] = {b.area, b.seArea, b.lower, b.upper, b.z, b.p, b.pHolm, b.q};
            for (int f = 0; f < 8; ++f) EXPECT_EQ(std::memcmp(&fa[f], &fb[f], sizeof(double)), 0) << j << " " << f;
            EXPECT_EQ(a.nNeg, b.nNeg);
            EXPECT_EQ(a.nPos, b.nPos);
            EXPECT_EQ(a.lowPositive, b.lowPositive);
            EXPECT_EQ(a.note, b.note);
        }
    }
}

TEST(MarkerScreen, RankingIsByAreaThenColumnWithoutAreaLast)
{
    MarkerScreen s;
    const double areas[] = {0.7, MISSING, 0.9, 0.7, MISSING, 0.8};
    for (int j = 0; j < 6; ++j) {
        ScreenedMarker m;
        m.column = j;
        m.area = areas[j];
        s.markers.push_back(m);
    }
    EXPECT_EQ(screenRanking(s), (std::vector<int>{2, 5, 0, 3, 1, 4}));
}

}  // namespace
