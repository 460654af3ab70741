// Distribution functions.
//
//   CUMNOR  Hart et al., Computer Approximations (1968), algorithm 5666, in the
//           double-precision form with a continued fraction for the far tail
//           (G. West, Better approximations to cumulative normal functions,
//           Wilmott Magazine, 2005).
//   INVNOR  M. J. Wichura, Algorithm AS 241: The percentage points of the
//           normal distribution, Applied Statistics 37 (1988) 477-484; PPND16.
//   DGAMMA  argument reduction to [2, 3] and a degree-15 polynomial for
//           Gamma(2 + u); Stirling's series above 10.
//   CHISQ   regularised upper incomplete gamma function: asymptotic series
//           for large x, power series of the lower function otherwise; the
//           Wilson-Hilferty normal approximation for df > 100.
//   BETAINC the continued fraction of the regularised incomplete beta
//           function (Abramowitz and Stegun 26.5.8) by the modified Lentz
//           method (Press et al., Numerical Recipes, 3rd ed., 6.4), on the
//           side of the mean where it converges fast.
//   BETAINV the initial value of K. L. Majumder and G. P. Bhattacharjee,
//           Algorithm AS 109: Inverse of the incomplete beta function ratio,
//           Applied Statistics 22 (1973) 411-414, then Newton steps kept
//           inside a bracket that bisection shrinks when a step leaves it.

#include "stats/distribution.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SQRT_2PI = 2.506628274631001;
constexpr double HALF_LN_2PI = 0.9189385332046727;

// Tail area beyond t >= 0 from e = exp(-t^2/2) and d = e/sqrt(2 pi).
double normalTail(double t, double e, double d)
{
    // Below 7.071 (about 5 sqrt 2) the rational form of Hart's 5666; beyond
    // it the continued fraction converges fast enough with five terms.
    if (t < 7.071) {
        const double num =
            ((((((0.03526249659989109 * t + 0.7003830644436881) * t + 6.37396220353165) * t +
                33.912866078383) * t + 112.0792914978709) * t + 221.2135961699311) * t +
             220.2068679123761);
        const double den =
            (((((((0.08838834764831845 * t + 1.755667163182642) * t + 16.06417757920695) * t +
                 86.78073220294608) * t + 296.5642487796737) * t + 637.3336333788311) * t +
              793.8265125199484) * t + 440.4137358247522);
        return e * num / den;
    }
    // Mills' ratio as a continued fraction, closed with 0.65.
    return d / (t + 1.0 / (t + 2.0 / (t + 3.0 / (t + 4.0 / (t + 0.65)))));
}

// Gamma(2 + u) on [0, 1], lowest power first.
constexpr double GAMMA_2U[] = {
    0.9999999999999999,     0.4227843350985181,     0.4118403304219815,    0.08157691940138868,
    0.07424900794340127,    -0.0002669510287555266, 0.0111538196719067,    -0.002851501243034649,
    0.002099759035077063,   -0.0009083465574200522, 0.0004677678114964956, -0.0002064476319159326,
    8.15530498066373e-05,   -2.48410053848712e-05,  5.1063592072582e-06,   -5.113262726698e-07,
};

// Stirling's series: B(2k) / (2k (2k - 1)), k = 1..10, lowest power first.
constexpr double STIRLING[] = {
    1.0 / 12.0,           -1.0 / 360.0,         1.0 / 1260.0,         -1.0 / 1680.0,
    1.0 / 1188.0,         -691.0 / 360360.0,    1.0 / 156.0,          -3617.0 / 122400.0,
    43867.0 / 244188.0,   -174611.0 / 125400.0,
};

// sum c[i] u^i by Horner's rule.
double horner(const double* c, int n, double u)
{
    double s = c[n - 1];
    for (int i = n - 2; i >= 0; --i) s = s * u + c[i];
    return s;
}

}  // namespace

void CUMNOR(double x, double& p, double& d)
{
    const double t = std::fabs(x);
    // Beyond 35 the tail is below 1.2e-268: report the limits exactly.
    if (t > 35.0) {
        d = 0.0;
        p = x <= 0.0 ? 0.0 : 1.0;
        return;
    }
    const double e = std::exp(-t * t * 0.5);
    d = e / SQRT_2PI;
    // The tail beyond |x| is computed directly, so small lower tails keep
    // their relative precision; the upper half is its complement.
    p = normalTail(t, e, d);
    if (x > 0.0) p = 1.0 - p;
}

double INVNOR(double p)
{
    // The system's stand-ins for minus and plus infinity.
    if (p < 1e-15) return -1e35;
    if (p >= 1.0) return 1e35;

    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        // Central region, 0.075 <= p <= 0.925; r = .425^2 - q^2 >= 0.
        const double r = 0.180625 - q * q;
        return q *
               (((((((2509.0809287301226727 * r + 33430.575583588128105) * r +
                     67265.770927008700853) * r + 45921.953931549871457) * r +
                   13731.693765509461125) * r + 1971.5909503065514427) * r +
                 133.14166789178437745) * r + 3.387132872796366608) /
               (((((((5226.495278852854561 * r + 28729.085735721942674) * r +
                     39307.89580009271061) * r + 21213.794301586595867) * r +
                   5394.1960214247511077) * r + 687.1870074920579083) * r +
                 42.313330701600911252) * r + 1.0);
    }

    // Tails: r = sqrt(-ln(min(p, 1 - p))) > 1.6, as min(p, 1 - p) < 0.075.
    double r = std::sqrt(-std::log(q < 0.0 ? p : 1.0 - p));
    double z;
    if (r <= 5.0) {
        // min(p, 1 - p) >= exp(-25), about 1.4e-11.
        r -= 1.6;
        z = (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r +
                  0.24178072517745061177) * r + 1.27045825245236838258) * r +
                3.64784832476320460504) * r + 5.7694972214606914055) * r +
              4.6303378461565452959) * r + 1.42343711074968357734) /
            (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r +
                  0.0151986665636164571966) * r + 0.14810397642748007459) * r +
                0.68976733498510000455) * r + 1.6763848301838038494) * r +
              2.05319162663775882187) * r + 1.0);
    } else {
        // Far tail, down to the 1e-15 limit above.
        r -= 5.0;
        z = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r +
                  0.0012426609473880784386) * r + 0.026532189526576123093) * r +
                0.29656057182850489123) * r + 1.7848265399172913358) * r +
              5.4637849111641143699) * r + 6.6579046435011037772) /
            (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r +
                  1.8463183175100546818e-5) * r + 7.868691311456132591e-4) * r +
                0.0148753612908506148525) * r + 0.13692988092273580531) * r +
              0.59983220655588793769) * r + 1.0);
    }
    return q < 0.0 ? -z : z;
}

double DGAMMA(double x)
{
    double f = 1.0;
    double y = x;
    if (y < 2.0) {
        // Gamma(x) = Gamma(x + n) / (x (x+1) ... (x+n-1)) with x + n in [2, 3).
        while (y < 2.0) {
            f *= y;
            y += 1.0;
        }
        f = 1.0 / f;
    } else if (y > 3.0) {
        if (y > 10.0) {
            // Stirling's series: the first ten terms B(2k)/(2k(2k-1)) y^(1-2k)
            // are exact to double precision beyond 10.
            const double s = horner(STIRLING, sizeof STIRLING / sizeof STIRLING[0], 1.0 / (y * y));
            return std::exp((y - 0.5) * std::log(y) - y + HALF_LN_2PI + s / y);
        }
        // Gamma(x) = (x-1)(x-2)...(y) Gamma(y) with y in (2, 3].
        while (y > 3.0) {
            y -= 1.0;
            f *= y;
        }
    }
    // Gamma(2 + u), u in [0, 1].
    return f * horner(GAMMA_2U, sizeof GAMMA_2U / sizeof GAMMA_2U[0], y - 2.0);
}

double CHISQ(double x, double df, double s)
{
    if (s <= 0.0) return 0.0;
    const double y = x / s;
    if (y < 1e-15) return 1.0;
    if (df < 1e-15) return 0.0;
    if (df > 100000.0) return 1.0;

    if (df > 100.0) {
        // Wilson-Hilferty: (y/df)^(1/3) is close to normal with mean 1 - v
        // and variance v. Beyond 4 standard deviations the tail is taken as
        // settled.
        if (y < 2.0) return 1.0;
        const double v = 2.0 / (9.0 * df);
        const double z = (std::cbrt(y / df) - (1.0 - v)) / std::sqrt(v);
        if (z > 4.0) return 0.0;
        if (z < -4.0) return 1.0;
        double p, d;
        CUMNOR(z, p, d);
        return 1.0 - p;
    }

    // df <= 100: the largest mean is 100, so beyond 1000 nothing is left.
    if (y > 1000.0) return 0.0;
    const double a = df / 2.0;
    const double h = y / 2.0;
    const double g = DGAMMA(a);
    const double m = std::max(a * 0.5, 13.0);

    if (h >= m) {
        // Asymptotic series of Gamma(a, h) = h^(a-1) e^-h (1 + (a-1)/h +
        // (a-1)(a-2)/h^2 + ...); it ends by itself for whole a and is cut at
        // its first term that no longer adds (negative or negligible).
        const double r = 1.0 / h;
        double t = a - 1.0;
        double term = r * t;
        double sum = term + 1.0;
        for (;;) {
            t -= 1.0;
            term = r * t * term;
            if (term <= sum * 1e-15) break;
            sum += term;
        }
        return std::exp(a * std::log(h) - h) * r * sum / g;
    }
    if (df <= 30.0 || y >= 2.0) {
        // Power series of the lower function: gamma(a, h) = h^a e^-h
        // sum h^k / (a (a+1) ... (a+k)).
        double sum = 1.0 / (g * a);
        double term = sum;
        double k = 0.0;
        for (;;) {
            k += 1.0;
            term = term * h / (k + a);
            if (term <= sum * 1e-15) break;
            sum += term;
        }
        return 1.0 - std::exp(a * std::log(h) - h) * sum;
    }
    // df > 30 and y < 2: the lower tail is below 1e-13.
    return 1.0;
}

namespace {

double lnBeta(double a, double b) { return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b); }

// The continued fraction of I_x(a, b) / (x^a (1-x)^b / (a B(a, b))), for
// x < (a + 1) / (a + b + 2), where it needs some sqrt(max(a, b)) terms.
double betaFraction(double x, double a, double b)
{
    constexpr double TINY = 1e-300;  // keeps Lentz's ratios off zero
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    auto guard = [](double v) { return std::fabs(v) < TINY ? TINY : v; };
    double c = 1.0;
    double d = 1.0 / guard(1.0 - qab * x / qap);
    double h = d;
    const int most = 1000 + static_cast<int>(20.0 * std::sqrt(std::max(a, b)));
    for (int m = 1; m <= most; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));  // the even step
        d = 1.0 / guard(1.0 + aa * d);
        c = guard(1.0 + aa / c);
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));  // the odd step
        d = 1.0 / guard(1.0 + aa * d);
        c = guard(1.0 + aa / c);
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < 1e-16) break;
    }
    return h;
}

// AS 109's start: a normal deviate for the smaller tail turned into a beta
// value by the approximation of Carter (1947) when a, b > 1, by a
// chi-square approximation otherwise.
double betaStart(double p, double a, double b, double lnB)
{
    const bool swap = p > 0.5;
    const double alpha = swap ? 1.0 - p : p;
    const double pp = swap ? b : a, qq = swap ? a : b;
    double r = std::sqrt(-std::log(alpha * alpha));
    const double y = r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
    double x;
    if (pp > 1.0 && qq > 1.0) {
        r = (y * y - 3.0) / 6.0;
        const double s = 1.0 / (pp + pp - 1.0), t = 1.0 / (qq + qq - 1.0);
        const double h = 2.0 / (s + t);
        const double w = y * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
        x = pp / (pp + qq * std::exp(w + w));
    } else {
        r = qq + qq;
        double t = 1.0 / (9.0 * qq);
        t = r * std::pow(1.0 - t + y * std::sqrt(t), 3.0);
        if (t <= 0.0) {
            x = 1.0 - std::exp((std::log1p(-alpha) + std::log(qq) + lnB) / qq);
        } else {
            t = (4.0 * pp + r - 2.0) / t;
            x = t <= 1.0 ? std::exp((std::log(alpha * pp) + lnB) / pp) : 1.0 - 2.0 / (t + 1.0);
        }
    }
    return swap ? 1.0 - x : x;
}

}  // namespace

double BETAINC(double x, double a, double b)
{
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front = std::exp(a * std::log(x) + b * std::log1p(-x) - lnBeta(a, b));
    // Beyond the mean the fraction of the mirrored function converges fast.
    if (x < (a + 1.0) / (a + b + 2.0)) return front * betaFraction(x, a, b) / a;
    return 1.0 - front * betaFraction(1.0 - x, b, a) / b;
}

double BETAINV(double p, double a, double b)
{
    if (p <= 0.0) return 0.0;
    if (p >= 1.0) return 1.0;
    const double lnB = lnBeta(a, b);
    double lo = 0.0, hi = 1.0;
    double x = betaStart(p, a, b, lnB);
    if (!(x > 0.0 && x < 1.0)) x = 0.5;
    for (int i = 0; i < 300; ++i) {
        const double f = BETAINC(x, a, b) - p;
        if (f == 0.0) return x;
        // I_x increases with x: the root lies on the side that f points to.
        if (f < 0.0)
            lo = x;
        else
            hi = x;
        const double density = std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) - lnB);
        double next = x - f / density;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::fabs(next - x) <= 4e-16 * x || hi - lo <= 4e-16 * hi) return next;
        x = next;
    }
    return x;
}
