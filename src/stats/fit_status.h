#pragma once
// The outcome of an estimate of one group, shared by the binormal fit and the
// nonparametric area so that the reports read either the same way.

enum FitStatus : int {
    FIT_ESTIMATED = 0,       // the estimates are set
    FIT_NOT_ESTIMABLE = 1,   // fewer than two categories, a state without cases, or a degenerate initial line
    FIT_SINGULAR = 2,        // the information matrix was not positive definite
    FIT_NO_CONVERGENCE = 3,  // the maximum number of iterations was used without convergence
    FIT_STORAGE_FAILED = 4,  // the work storage could not be obtained or released
};
