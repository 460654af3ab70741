#pragma once
// Distribution functions on which every estimate and report rests. Pure
// functions in double precision: no state, no failures. Arguments outside
// their working range are absorbed by fixed limits (documented per routine);
// +-1e35 stand for plus and minus infinity, as elsewhere in the estimators.

// The standard normal distribution at x: p = Phi(x), d = phi(x).
// |x| > 35 gives exactly p = 0 (x < 0) or 1 (x > 0) and d = 0.
void CUMNOR(double x, double& p, double& d);

// The z with Phi(z) = p. Returns -1e35 for p < 1e-15 and +1e35 for p >= 1.
double INVNOR(double p);

// The gamma function itself (not its logarithm), for x > 0. There is no guard
// for x <= 0: callers pass df/2 >= 0.5.
double DGAMMA(double x);

// P(chi-square with df degrees of freedom >= x/s); df need not be whole.
// Returns 0 for s <= 0; 1 for x/s < 1e-15; 0 for df < 1e-15; 1 for
// df > 100000. For 30 < df <= 100 and x/s < 2, and for df > 100 and x/s < 2,
// the result is taken as 1.
double CHISQ(double x, double df, double s);

// The regularised incomplete beta function I_x(a, b) for a, b > 0: the
// probability that a beta(a, b) variable is at most x. x <= 0 gives 0 and
// x >= 1 gives 1. About 1e-14 relative for the counts of a study; for a or b
// in the millions the log of the beta function, a difference of large
// lgamma values, leaves some 1e-10.
double BETAINC(double x, double a, double b);

// The x with I_x(a, b) = p, a, b > 0: the beta quantile. p <= 0 gives 0 and
// p >= 1 gives 1.
double BETAINV(double p, double a, double b);
