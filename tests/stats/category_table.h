/*
 * Pads two lists of category counts at construction, then has GETDATAPOINTS derive the totals and
 * fractions from them.
 */
#pragma once
// Category counts with their totals and cumulative fractions, indexed from 1
// as the estimators take them.

#include <initializer_list>
#include <vector>

#include "analysis/categorize.h"

struct CategoryTable {
    std::vector<int> neg{0}, pos{0};
    std::vector<double> X, Y;
    int K = 0, NNeg = 0, NPos = 0;

    CategoryTable(std::initializer_list<int> n, std::initializer_list<int> p)
        : CategoryTable(std::vector<int>(n), std::vector<int>(p))
    {
    }
    CategoryTable(const std::vector<int>& n, const std::vector<int>& p)
    {
        // Appending after the initial 0 turns {5, 0} into {0, 5, 0}.
        neg.insert(neg.end(), n.begin(), n.end());
        pos.insert(pos.end(), p.begin(), p.end());
        // K comes from n alone, so p must have the same length.
        K = static_cast<int>(n.size());
        X.assign(K + 1, 0.0);
        Y.assign(K + 1, 0.0);
        GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
    }
};
