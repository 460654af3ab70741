// Screening of candidate markers.
//
// Each area is the Mann-Whitney statistic (ties one half), its variance
// DeLong's S10/NPos + S01/NNeg from the structural components of
// E. R. DeLong, D. M. DeLong, D. L. Clarke-Pearson, Biometrics 44 (1988)
// 837-845, found from one sort of the marker and a sweep over its runs of
// ties (X. Sun, W. Xu, IEEE Signal Processing Letters 21 (2014) 1389-1393).
// The sort is a radix sort of the values' bits, linear in the cases.
// All cases of a run of ties share their component, so the sums are taken
// run by run. The test of area 0.5 is z = (A - 0.5) / SE(A), two-sided.
//
// Multiplicity over the markers tested: S. Holm, Scandinavian Journal of
// Statistics 6 (1979) 65-70 (family-wise error); Y. Benjamini,
// Y. Hochberg, Journal of the Royal Statistical Society B 57 (1995)
// 289-300 (false-discovery rate).

#include "stats/marker_screen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <thread>

#include "stats/distribution.h"
#include "stats/roc_comparison.h"

namespace {

struct Entry {
    std::uint64_t key;  // the oriented value (larger points to the positive state) in an order of its bits
    int weight;
    int positive;
};

// The bits of a double as an unsigned integer of the same order: negative
// numbers reversed below the positive ones. -0 is made +0 first, since the
// two are one value.
std::uint64_t orderKey(double x)
{
    if (x == 0.0) x = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Least-significant-digit radix sort of the keys, a byte a pass, passes in
// which every key has the same byte skipped (the sign, exponent and high
// bits of a marker's values mostly agree): a few linear passes where a
// comparison sort of 10000 values spends its time in branches it cannot
// predict. Stable, so ties keep their order; `spare` is scratch.
void sortByKey(std::vector<Entry>& cases, std::vector<Entry>& spare)
{
    const std::size_t n = cases.size();
    std::size_t count[8][256] = {};
    for (const Entry& e : cases)
        for (int d = 0; d < 8; ++d) ++count[d][(e.key >> (8 * d)) & 0xFF];
    spare.resize(n);
    for (int d = 0; d < 8; ++d) {
        std::size_t* c = count[d];
        if (c[(cases.front().key >> (8 * d)) & 0xFF] == n) continue;
        std::size_t start = 0;
        for (int b = 0; b < 256; ++b) {
            const std::size_t here = c[b];
            c[b] = start;
            start += here;
        }
        for (const Entry& e : cases) spare[c[(e.key >> (8 * d)) & 0xFF]++] = e;
        cases.swap(spare);
    }
}

// One run of tied values: its weights by state and the component its cases share.
struct Run {
    double neg, pos;
    double posComponent;  // a positive case's share of negatives below it
    double negComponent;  // a negative case's share of positives above it
};

bool present(double x, double missing) { return x > missing && !std::isnan(x); }

double twoSidedP(double z)
{
    double lowerTail = 0.0, density = 0.0;
    CUMNOR(-std::fabs(z), lowerTail, density);  // the tail itself: 1 - Phi(|z|) loses its digits past |z| = 8
    return std::min(1.0, 2.0 * lowerTail);
}

void screenOne(const ScreenInput& in, int j, std::vector<Entry>& cases, std::vector<Entry>& spare, std::vector<Run>& runs,
               ScreenedMarker& m)
{
    m = ScreenedMarker{};
    m.column = j;
    const double* x = in.columns[static_cast<std::size_t>(j)];
    const double sign = in.direction == ScreenDirection::Low ? -1.0 : 1.0;
    cases.clear();
    double totalNeg = 0.0, totalPos = 0.0;
    for (int i = 0; i < in.n; ++i) {
        if (!present(x[i], in.missing)) continue;
        const int w = in.weight ? in.weight[i] : 1;
        const int pos = in.positive[i] ? 1 : 0;
        cases.push_back(Entry{orderKey(sign * x[i]), w, pos});
        (pos ? totalPos : totalNeg) += w;
    }
    m.nNeg = static_cast<long long>(totalNeg);
    m.nPos = static_cast<long long>(totalPos);
    m.lowPositive = in.direction == ScreenDirection::Low;
    if (cases.empty()) {
        m.note = ScreenNote::NoValues;
        return;
    }
    if (totalNeg == 0.0 || totalPos == 0.0) {
        m.note = totalNeg == 0.0 ? ScreenNote::NoNegatives : ScreenNote::NoPositives;
        return;
    }
    sortByKey(cases, spare);
    if (cases.front().key == cases.back().key) {
        m.note = ScreenNote::SingleValue;
        return;
    }

    runs.clear();
    double negBelow = 0.0, posAbove = totalPos, sum = 0.0;
    for (std::size_t start = 0; start < cases.size();) {
        Run r{0.0, 0.0, 0.0, 0.0};
        std::size_t end = start;
        for (; end < cases.size() && cases[end].key == cases[start].key; ++end)
            (cases[end].positive ? r.pos : r.neg) += cases[end].weight;
        posAbove -= r.pos;
        r.posComponent = (negBelow + 0.5 * r.neg) / totalNeg;
        r.negComponent = (posAbove + 0.5 * r.pos) / totalPos;
        sum += r.pos * r.posComponent;
        negBelow += r.neg;
        runs.push_back(r);
        start = end;
    }
    double area = sum / totalPos;
    if (totalNeg < 2.0 || totalPos < 2.0) {
        m.note = totalNeg < 2.0 ? ScreenNote::FewNegatives : ScreenNote::FewPositives;
    } else {
        double s10 = 0.0, s01 = 0.0;
        for (const Run& r : runs) {
            s10 += r.pos * (r.posComponent - area) * (r.posComponent - area);
            s01 += r.neg * (r.negComponent - area) * (r.negComponent - area);
        }
        m.seArea = std::sqrt(std::max(0.0, s10 / ((totalPos - 1.0) * totalPos) + s01 / ((totalNeg - 1.0) * totalNeg)));
    }
    // The other direction's components are 1 minus these: the same spread
    // about 1 - A, so only the area turns.
    if (in.direction == ScreenDirection::Either && area < 0.5) {
        area = 1.0 - area;
        m.lowPositive = true;
    }
    m.area = area;
    if (m.note != ScreenNote::None) return;
    if (!(m.seArea > 0.0)) {
        m.note = ScreenNote::ZeroError;
        return;
    }
    m.lower = std::max(0.0, area - in.z * m.seArea);
    m.upper = std::min(1.0, area + in.z * m.seArea);
    m.z = (area - 0.5) / m.seArea;
    m.p = twoSidedP(m.z);
}

}  // namespace

void SCREENMARKERS(const ScreenInput& input, MarkerScreen& result)
{
    result = MarkerScreen{};
    const int k = static_cast<int>(input.columns.size());
    result.markers.resize(static_cast<std::size_t>(k));
    std::atomic<int> next{0};
    // Each marker is one piece of work written into its own slot, so the
    // threads share nothing but the counter.
    auto work = [&input, &result, &next, k] {
        std::vector<Entry> cases, spare;
        std::vector<Run> runs;
        cases.reserve(static_cast<std::size_t>(std::max(0, input.n)));
        for (int j = next.fetch_add(1); j < k; j = next.fetch_add(1))
            screenOne(input, j, cases, spare, runs, result.markers[static_cast<std::size_t>(j)]);
    };
    const int threads = std::max(1, std::min(input.threads, k));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();

    std::vector<double> p;
    p.reserve(result.markers.size());
    for (const ScreenedMarker& m : result.markers) {
        p.push_back(m.p);
        if (m.p > MISSING_VALUE) ++result.tested;
    }
    const std::vector<double> holm = HOLMADJUST(p), q = BHADJUST(p);
    for (std::size_t j = 0; j < result.markers.size(); ++j) {
        result.markers[j].pHolm = holm[j];
        result.markers[j].q = q[j];
    }
}

std::vector<double> BHADJUST(const std::vector<double>& p)
{
    std::vector<double> out(p.size(), MISSING_VALUE);
    std::vector<std::size_t> idx;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] > MISSING_VALUE && std::isfinite(p[i])) idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    const double m = static_cast<double>(idx.size());
    double running = 1.0;  // step-up: a q never exceeds a later one
    for (std::size_t r = idx.size(); r-- > 0;) {
        running = std::min(running, m * p[idx[r]] / static_cast<double>(r + 1));
        out[idx[r]] = running;
    }
    return out;
}

std::vector<int> screenRanking(const MarkerScreen& screen)
{
    std::vector<int> order(screen.markers.size());
    std::iota(order.begin(), order.end(), 0);
    const auto& m = screen.markers;
    std::stable_sort(order.begin(), order.end(), [&m](int a, int b) {
        const bool ga = m[a].area > MISSING_VALUE, gb = m[b].area > MISSING_VALUE;
        if (ga != gb) return ga;
        return ga && m[a].area > m[b].area;
    });
    return order;
}
