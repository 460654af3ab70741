// The distribution functions against their stated values and against
// independent computations: std::erfc for the normal distribution, a Newton
// step on it for the inverse, std::tgamma, and the regularised incomplete
// gamma function by series and continued fraction written here.

#include "stats/distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

double refLower(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double refUpper(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }
double refDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// Q(a, x) = Gamma(a, x) / Gamma(a): series for P below a + 1, Lentz's
// continued fraction above (Numerical Recipes, 6.2).
double refUpperGamma(double a, double x)
{
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1.0) {
        double ap = a, term = 1.0 / a, sum = term;
        for (int i = 0; i < 100000; ++i) {
            ap += 1.0;
            term *= x / ap;
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-17) break;
        }
        return 1.0 - sum * front;
    }
    const double tiny = 1e-300;
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < 1e-16) break;
    }
    return front * h;
}

double refChiSquareUpper(double x, double df) { return refUpperGamma(df / 2.0, x / 2.0); }

}  // namespace

TEST(Cumnor, StatedValues)
{
    struct Case {
        double x, p, d, tol;
    } cases[] = {
        {0.0, 0.5, 0.3989422804014326, 0.0},  // exact
        {1.96, 0.97500210485177963, 0.058440944333451469, 1e-15},
        {-1.96, 0.024997895148220428, 0.058440944333451469, 1e-16},
        {-40.0, 0.0, 0.0, 0.0},  // beyond 35: exact limits
        {36.0, 1.0, 0.0, 0.0},
        {-35.0000001, 0.0, 0.0, 0.0},
        {35.0000001, 1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double p = -1.0, d = -1.0;
        CUMNOR(c.x, p, d);
        EXPECT_NEAR(p, c.p, c.tol) << "x = " << c.x;
        EXPECT_NEAR(d, c.d, c.tol) << "x = " << c.x;
    }
    // At 35 itself the value is still computed: the tail is tiny but the
    // density is not zero.
    double p, d;
    CUMNOR(-35.0, p, d);
    EXPECT_GT(d, 0.0);
    EXPECT_NEAR(p, refLower(-35.0), refLower(-35.0) * 1e-12);
}

// Dense grid over [-40, 40] against erfc. The approximation has an absolute
// error below one unit in the last place of 1 everywhere; its relative error
// in the tails grows from 1e-15 near 0 to about 9e-9 around |x| = 7.5 and
// falls again beyond (measured: 8.9e-9, both tails), which is the level of
// Hart's 5666 with the five-term continued fraction.
TEST(Cumnor, AccuracyAgainstErfc)
{
    double maxRelLower = 0.0, maxRelUpper = 0.0, maxRelCentral = 0.0;
    double maxAbs = 0.0, maxRelDensity = 0.0;
    for (int i = -40000; i <= 40000; ++i) {
        const double x = i * 1e-3;
        double p, d;
        CUMNOR(x, p, d);
        if (std::fabs(x) > 35.0) {
            // Limits: what is thrown away is below 2e-268.
            EXPECT_EQ(p, x < 0 ? 0.0 : 1.0);
            EXPECT_EQ(d, 0.0);
            EXPECT_LT(x < 0 ? refLower(x) : refUpper(x), 2e-268);
            continue;
        }
        double pm, dm;
        CUMNOR(-x, pm, dm);
        const double lower = p;
        const double upper = x <= 0 ? 1.0 - p : pm;  // the tail taken where it keeps its digits
        const double relLower = std::fabs(lower - refLower(x)) / refLower(x);
        const double relUpper = std::fabs(upper - refUpper(x)) / refUpper(x);
        maxRelLower = std::max(maxRelLower, relLower);
        maxRelUpper = std::max(maxRelUpper, relUpper);
        if (std::fabs(x) <= 3.0) maxRelCentral = std::max({maxRelCentral, relLower, relUpper});
        maxAbs = std::max(maxAbs, std::fabs(p - refLower(x)));
        maxRelDensity = std::max(maxRelDensity, std::fabs(d - refDensity(x)) / refDensity(x));
        // The upper half is the complement of the lower tail to the last bit.
        EXPECT_EQ(p + pm, 1.0) << "x = " << x;
    }
    EXPECT_LT(maxRelLower, 1e-8);    // measured 8.9e-9
    EXPECT_LT(maxRelUpper, 1e-8);    // measured 8.9e-9
    EXPECT_LT(maxRelCentral, 3e-14); // measured 2.1e-14 for |x| <= 3
    EXPECT_LE(maxAbs, DBL_EPSILON);  // measured 2.2e-16
    EXPECT_LT(maxRelDensity, 1e-15); // measured 5.3e-16
}

TEST(Cumnor, BranchesMeetAtTheirSplitPoint)
{
    // Either side of 7.071 the two forms agree to their accuracy.
    double below, above, d;
    CUMNOR(-std::nextafter(7.071, 0.0), below, d);
    CUMNOR(-7.071, above, d);
    EXPECT_NEAR(below, above, 2e-8 * above);
    EXPECT_NEAR(above, refLower(-7.071), 1e-8 * above);
}

TEST(Invnor, StatedValuesAndLimits)
{
    struct Case {
        double p, z, tol;
    } cases[] = {
        {0.0, -1e35, 0.0},
        {1e-16, -1e35, 0.0},
        {std::nextafter(1e-15, 0.0), -1e35, 0.0},
        {1.0, 1e35, 0.0},
        {1.5, 1e35, 0.0},
        {-0.5, -1e35, 0.0},
        {0.5, 0.0, 0.0},
        {0.975, 1.959963984540054, 1e-15},
        {0.025, -1.959963984540054, 1e-15},
        {0.995, 2.5758293035489004, 1e-14},
        {1e-15, -7.941345326170997, 1e-13},  // not below the limit: computed
    };
    for (const Case& c : cases) EXPECT_NEAR(INVNOR(c.p), c.z, c.tol) << "p = " << c.p;
}

// INVNOR against the root of Phi(z) = p refined by one Newton step on erfc,
// in all three regions of AS 241.
TEST(Invnor, AccuracyAgainstNewtonOnErfc)
{
    double maxRel = 0.0;
    auto check = [&](double p) {
        const double z = INVNOR(p);
        const double correction = (refLower(z) - p) / refDensity(z);
        if (z != 0.0) maxRel = std::max(maxRel, std::fabs(correction / z));
    };
    for (int i = 1; i < 100000; ++i) check(i / 100000.0);
    for (int e = 15; e >= 1; --e)
        for (int m = 1; m < 10; ++m) check(m * std::pow(10.0, -e));
    EXPECT_LT(maxRel, 4e-15);  // measured 1.3e-15
}

TEST(Invnor, RoundTripsCumnor)
{
    // Where Phi is steep enough to resolve x, the round trip is at machine
    // precision.
    for (int i = -3000; i <= 3000; ++i) {
        const double x = i * 1e-3;
        double p, d;
        CUMNOR(x, p, d);
        EXPECT_NEAR(INVNOR(p), x, 3e-14) << "x = " << x;  // measured 1.6e-14
    }
    // Further into the lower tail the round trip is as good as CUMNOR's own
    // error, carried through the slope, allows.
    for (int i = -7900; i < -3000; ++i) {
        const double x = i * 1e-3;
        double p, d;
        CUMNOR(x, p, d);
        const double allowed = 2.0 * std::fabs(p - refLower(x)) / d + 8.0 * DBL_EPSILON * std::fabs(x);
        EXPECT_LE(std::fabs(INVNOR(p) - x), allowed) << "x = " << x;
    }
}

TEST(Dgamma, StatedValues)
{
    struct Case {
        double x, g, tol;
    } cases[] = {
        {0.5, 1.7724538509055160, 1e-14},  // sqrt(pi), the first branch
        {1.0, 1.0, 1e-15},
        {2.0, 1.0, 1e-15},
        {3.0, 2.0, 1e-15},
        {10.0, 362880.0, 1e-9},           // the polynomial branch
        {10.5, 1133278.3889487833, 1e-7},  // Stirling
    };
    for (const Case& c : cases) EXPECT_NEAR(DGAMMA(c.x), c.g, c.tol) << "x = " << c.x;
}

TEST(Dgamma, AccuracyAgainstTgamma)
{
    // Up to 10 the polynomial keeps machine precision; beyond, exp of
    // Stirling's sum carries the rounding of ln Gamma, about eps ln Gamma(x).
    double maxPolynomial = 0.0;
    for (int i = 1; i <= 17000; ++i) {
        const double x = i * 0.01;
        const double rel = std::fabs(DGAMMA(x) - std::tgamma(x)) / std::tgamma(x);
        if (x <= 10.0) {
            maxPolynomial = std::max(maxPolynomial, rel);
        } else {
            EXPECT_LT(rel, 4.0 * DBL_EPSILON * std::lgamma(x)) << "x = " << x;  // measured 2.6e-13 at 170
        }
    }
    EXPECT_LT(maxPolynomial, 1e-15);  // measured 5.5e-16
}

TEST(Chisq, StatedValuesAndLimits)
{
    struct Case {
        double x, df, s, q, tol;
    } cases[] = {
        {3.841459, 1, 1, 0.05, 1e-6},
        {18.307, 10, 1, 0.05, 1e-5},
        {233.994, 200, 1, 0.05, 2e-4},  // Wilson-Hilferty
        {1.5, 50, 1, 1.0, 0.0},         // df > 30 and y < 2
        {0.0, 1, 1, 1.0, 0.0},
        {0.0, 7.5, 1, 1.0, 0.0},
        {0.0, 500, 1, 1.0, 0.0},
        {2000.0, 20, 1, 0.0, 0.0},      // beyond 1000
        {5.0, 3, 0, 0.0, 0.0},          // s <= 0
        {5.0, 3, -1, 0.0, 0.0},
        {5.0, 0, 1, 0.0, 0.0},          // df < 1e-15
        {5.0, 200000, 1, 1.0, 0.0},     // df > 100000
        {1.9, 150, 1, 1.0, 0.0},        // df > 100 and y < 2
        {400.0, 150, 1, 0.0, 0.0},      // z > 4
        {60.0, 150, 1, 1.0, 0.0},       // z < -4
        {7.681, 2, 2, 0.14657031497, 1e-9},  // x / s = 3.8405: exp(-1.92025)
    };
    for (const Case& c : cases) EXPECT_NEAR(CHISQ(c.x, c.df, c.s), c.q, c.tol) << c.x << ", " << c.df << ", " << c.s;
}

// Every branch for df <= 100 against the reference, over half-integer and
// whole degrees of freedom. The asymptotic series stops at its first negative
// term, so for small odd df (far tail, where Q < 1e-5) its relative error
// reaches 1.4e-3 while its absolute error stays below 2e-8; the power series
// loses only the digits of 1 - P.
TEST(Chisq, AccuracyAgainstIncompleteGamma)
{
    double asymptoticAbs = 0.0, asymptoticRel = 0.0, powerAbs = 0.0;
    for (int j = 1; j <= 200; ++j) {
        const double df = j * 0.5;
        const double a = df / 2.0;
        for (int i = 1; i <= 4000; ++i) {
            const double x = i * 0.05;
            const double h = x / 2.0;
            if (df > 30.0 && x < 2.0) continue;
            const double q = CHISQ(x, df, 1.0);
            const double ref = refChiSquareUpper(x, df);
            const double err = std::fabs(q - ref);
            if (h >= std::max(a * 0.5, 13.0)) {
                asymptoticAbs = std::max(asymptoticAbs, err);
                asymptoticRel = std::max(asymptoticRel, err / ref);
            } else {
                powerAbs = std::max(powerAbs, err);
            }
        }
    }
    EXPECT_LT(asymptoticAbs, 3e-8);   // measured 1.7e-8
    EXPECT_LT(asymptoticRel, 2e-3);   // measured 1.4e-3
    EXPECT_LT(powerAbs, 2e-14);       // measured 6.9e-15

    // Whole df: the asymptotic series ends by itself and is exact.
    for (int df = 2; df <= 100; df += 2)
        for (double x : {26.0, 60.0, 150.0, 400.0})
            if (x / 2.0 >= std::max(df / 4.0, 13.0)) {
                const double ref = refChiSquareUpper(x, df);
                EXPECT_NEAR(CHISQ(x, df, 1.0), ref, 1e-12 * ref) << x << ", " << df;
            }
}

TEST(Chisq, WilsonHilfertyAboveOneHundredDf)
{
    // The normal approximation is within 2e-4 of the exact tail.
    double maxAbs = 0.0;
    for (int df = 101; df <= 1000; df += 7)
        for (int i = 1; i <= 400; ++i) {
            const double x = df * i / 100.0;
            maxAbs = std::max(maxAbs, std::fabs(CHISQ(x, df, 1.0) - refChiSquareUpper(x, df)));
        }
    EXPECT_LT(maxAbs, 2e-4);  // measured 1.1e-4
}

TEST(Betainc, ClosedFormsAndReferenceValues)
{
    // I_x(1, b) = 1 - (1 - x)^b, I_x(a, 1) = x^a, I_x(2, 2) = 3x^2 - 2x^3,
    // and I_x(1/2, 1/2) = (2/pi) asin(sqrt x), on both sides of the mean
    // (above 1/2 as 1 - (2/pi) asin(sqrt(1 - x)), where asin is well
    // conditioned and 1 - x exact).
    auto arcsine = [](double x) {
        return x < 0.5 ? 2.0 / M_PI * std::asin(std::sqrt(x)) : 1.0 - 2.0 / M_PI * std::asin(std::sqrt(1.0 - x));
    };
    for (double x : {1e-6, 0.01, 0.2, 0.5, 0.77, 0.99, 1 - 1e-6}) {
        EXPECT_NEAR(BETAINC(x, 1.0, 3.5), 1.0 - std::pow(1.0 - x, 3.5), 1e-14) << x;
        EXPECT_NEAR(BETAINC(x, 4.25, 1.0), std::pow(x, 4.25), 1e-14) << x;
        EXPECT_NEAR(BETAINC(x, 2.0, 2.0), 3 * x * x - 2 * x * x * x, 1e-14) << x;
        EXPECT_NEAR(BETAINC(x, 0.5, 0.5), arcsine(x), 1e-14) << x;
    }
    // Reference values of the beta distribution function (scipy 1.10).
    struct Case {
        double x, a, b, p;
    } cases[] = {
        {0.3, 2.5, 0.7, 0.0298140248452505},   {0.9, 0.5, 0.5, 0.795167235300867},
        {0.01, 3.2, 40.5, 0.00576906123346981}, {0.6, 120.0, 80.0, 0.496158298475749},
        {0.2, 0.3, 7.0, 0.957131712138316},
    };
    for (const Case& c : cases) EXPECT_NEAR(BETAINC(c.x, c.a, c.b), c.p, 1e-13 * c.p) << c.x << " " << c.a << " " << c.b;
    EXPECT_EQ(BETAINC(0.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(BETAINC(-1.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(BETAINC(1.0, 2.0, 3.0), 1.0);
}

TEST(Betainv, InvertsBetaincOverItsRange)
{
    // Reference quantiles (scipy 1.10), then the round trip over shapes from
    // below 1 to the size of a large study, tails included. Where the density
    // is steep a quantile exact to its last bit still misses p by about
    // density * ulp(x), which the tolerance allows.
    struct Case {
        double p, a, b, x;
    } cases[] = {
        {0.025, 0.5, 3.0, 0.000177819932934758},
        {0.975, 200.5, 10.0, 0.976876113525324},
        {0.5, 0.2, 0.2, 0.5},
        {1e-10, 2.0, 5.0, 2.58199778641118e-06},
    };
    for (const Case& c : cases) EXPECT_NEAR(BETAINV(c.p, c.a, c.b), c.x, 1e-12 * c.x) << c.p << " " << c.a << " " << c.b;
    for (double a : {0.3, 1.0, 2.5, 17.0, 480.0, 9000.0})
        for (double b : {0.6, 1.0, 4.0, 61.0, 2500.0})
            for (double p : {1e-8, 0.005, 0.025, 0.05, 0.5, 0.95, 0.975, 0.995}) {
                const double x = BETAINV(p, a, b);
                ASSERT_GT(x, 0.0) << p << " " << a << " " << b;
                ASSERT_LT(x, 1.0) << p << " " << a << " " << b;
                const double density = std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) -
                                                std::lgamma(a) - std::lgamma(b) + std::lgamma(a + b));
                EXPECT_NEAR(BETAINC(x, a, b), p, 1e-12 * p + 4.0 * DBL_EPSILON * x * density)
                    << p << " " << a << " " << b;
            }
    // (a, 1): x = p^(1/a) exactly.
    EXPECT_NEAR(BETAINV(0.3, 3.0, 1.0), std::cbrt(0.3), 1e-15);
    EXPECT_EQ(BETAINV(0.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(BETAINV(1.0, 2.0, 3.0), 1.0);
}
