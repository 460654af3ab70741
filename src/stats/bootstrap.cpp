// Bootstrap limits for ROC areas.
//
// Percentile limits: B. Efron, R. J. Tibshirani, An Introduction to the
// Bootstrap, Chapman & Hall 1993, ch. 13; the quantile is R's type 7
// (R. J. Hyndman, Y. Fan, Sample quantiles in statistical packages, The
// American Statistician 50 (1996) 361-365). Stratified resampling, the
// negative and positive cases apart so that every replicate has the
// sample's totals: J. Carpenter, J. Bithell, Bootstrap confidence
// intervals, Statistics in Medicine 19 (2000) 1141-1164.
//
// Random numbers: replicate r runs its own xoshiro256** generator (D.
// Blackman, S. Vigna, Scrambled linear pseudorandom number generators, ACM
// Transactions on Mathematical Software 47 (2021) 36), its state filled by
// SplitMix64 from the seed and r alone, so a replicate draws the same cases
// on any thread. A case is drawn with Lemire's unbiased multiply-and-reject
// (D. Lemire, Fast random integer generation in an interval, ACM TOMACS 29
// (2019) 3) and found among the weighted cases by a guide table (H.-C.
// Chen, Y. Asau, On generating random variates from an empirical
// distribution, AIIE Transactions 6 (1974) 163-166): constant expected
// time whatever the weights.

#include "stats/bootstrap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

#include "stats/nonparametric_area.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

u64 splitMix(u64& state)
{
    u64 z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

u64 rotl(u64 x, int k) { return (x << k) | (x >> (64 - k)); }

class Generator {
public:
    // The seed and the replicate number together are the key: two replicates
    // of one seed, or one replicate of two seeds, never share a key.
    Generator(std::uint32_t seed, int replicate)
    {
        u64 key = (static_cast<u64>(seed) << 32) | static_cast<std::uint32_t>(replicate);
        for (u64& word : s_) word = splitMix(key);
    }

    u64 next()
    {
        const u64 result = rotl(s_[1] * 5, 7) * 9;
        const u64 t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

private:
    u64 s_[4];
};

// Draws item i of a list with probability weight(i) / total. The 64 random
// bits x give the case number u = floor(x * total / 2^64) (Lemire's method
// rejects the few x that would favour some u) and, from their top bits, the
// guide entry where the search for u's item starts: x >= g 2^64 / G means
// u >= floor(g total / G), so guide[g], the first entry whose cumulative
// weight passes that, is never beyond u's.
class WeightedDraw {
public:
    WeightedDraw(const std::vector<int>& item, const std::vector<long long>& weight)
    {
        for (std::size_t e = 0; e < item.size(); ++e) {
            if (weight[e] <= 0) continue;
            total_ += static_cast<u64>(weight[e]);
            items_.push_back(item[e]);
            cumulative_.push_back(total_);
        }
        std::size_t size = 1;
        while (size < items_.size()) {
            size *= 2;
            ++bits_;
        }
        guide_.resize(size);
        std::size_t e = 0;
        for (std::size_t g = 0; g < size; ++g) {
            const u64 start = static_cast<u64>((static_cast<u128>(g) * total_) >> bits_);
            while (cumulative_[e] <= start) ++e;
            guide_[g] = static_cast<int>(e);
        }
    }

    u64 total() const { return total_; }

    int draw(Generator& gen) const
    {
        u64 x = gen.next();
        u128 m = static_cast<u128>(x) * total_;
        if (static_cast<u64>(m) < total_) {
            const u64 threshold = (0 - total_) % total_;
            while (static_cast<u64>(m) < threshold) {
                x = gen.next();
                m = static_cast<u128>(x) * total_;
            }
        }
        const u64 u = static_cast<u64>(m >> 64);
        std::size_t e = bits_ == 0 ? 0 : static_cast<std::size_t>(guide_[x >> (64 - bits_)]);
        while (cumulative_[e] <= u) ++e;
        return items_[e];
    }

private:
    std::vector<int> items_;
    std::vector<u64> cumulative_;
    std::vector<int> guide_;
    u64 total_ = 0;
    int bits_ = 0;
};

int threadsFor(const BootstrapOptions& o) { return o.threads > 0 ? o.threads : bootstrapThreads(); }

// Runs work(begin, end) over the replicates 0..B-1 in pieces shared among
// the threads. Each piece writes only its own replicates' results, so the
// outcome does not depend on which thread ran it.
template <class Work>
void shareReplicates(int B, int threads, const Work& work)
{
    constexpr int PIECE = 32;
    const int pieces = (B + PIECE - 1) / PIECE;
    threads = std::max(1, std::min(threads, pieces));
    std::atomic<int> nextPiece{0};
    auto run = [&]() {
        for (int p; (p = nextPiece.fetch_add(1)) < pieces;) work(p * PIECE, std::min(B, (p + 1) * PIECE));
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        // A thread the system will not give leaves its pieces to the others.
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& t : pool) t.join();
}

// R's quantile type 7 of sorted values at probability p.
double quantile(const std::vector<double>& sorted, double p)
{
    const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    if (lo + 1 >= sorted.size()) return sorted.back();
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

double standardDeviation(const double* x, int B)
{
    double mean = 0.0;
    for (int r = 0; r < B; ++r) mean += x[r];
    mean /= B;
    double ss = 0.0;
    for (int r = 0; r < B; ++r) ss += (x[r] - mean) * (x[r] - mean);
    return std::sqrt(ss / (B - 1));
}

BootstrapFigure summarise(double estimate, const double* replicate, int B, double level)
{
    BootstrapFigure f;
    f.estimate = estimate;
    f.se = standardDeviation(replicate, B);
    std::vector<double> sorted(replicate, replicate + B);
    std::sort(sorted.begin(), sorted.end());
    f.lower = quantile(sorted, (1.0 - level) / 2.0);
    f.upper = quantile(sorted, (1.0 + level) / 2.0);
    return f;
}

// McClish's form is an increasing straight line of the raw partial area, so
// its standard error and limits are the raw area's mapped.
BootstrapFigure standardise(const BootstrapFigure& raw, const PartialRange& range)
{
    BootstrapFigure f;
    f.estimate = MCCLISH(raw.estimate, range);
    f.se = MCCLISH(raw.se, range) - MCCLISH(0.0, range);
    f.lower = MCCLISH(raw.lower, range);
    f.upper = MCCLISH(raw.upper, range);
    return f;
}

// The trapezoidal area of counts 1..K as the Mann-Whitney count, ties one half.
double areaOf(int K, const int* nNeg, const int* nPos, long long negTotal, long long posTotal)
{
    double sum = 0.0;
    long long below = 0;
    for (int k = 1; k <= K; ++k) {
        sum += nPos[k] * (static_cast<double>(below) + 0.5 * nNeg[k]);
        below += nNeg[k];
    }
    return sum / (static_cast<double>(negTotal) * static_cast<double>(posTotal));
}

bool acceptable(const BootstrapOptions& o)
{
    return o.replicates >= MIN_BOOTSTRAP_REPLICATES && o.replicates <= MAX_BOOTSTRAP_REPLICATES && o.level > 0.0 &&
           o.level < 1.0;
}

// NPAR on the counts, for the area and DeLong's standard error.
NonparametricArea nonparametric(int K, const int* nNeg, const int* nPos, long long negTotal, long long posTotal)
{
    std::vector<double> X(static_cast<std::size_t>(K) + 1), Y(static_cast<std::size_t>(K) + 1);
    long long negAbove = 0, posAbove = 0;
    for (int k = K; k >= 1; --k) {
        negAbove += nNeg[k];
        posAbove += nPos[k];
        X[k] = static_cast<double>(negAbove) / static_cast<double>(negTotal);
        Y[k] = static_cast<double>(posAbove) / static_cast<double>(posTotal);
    }
    NonparametricArea a;
    NPAR(K, X.data(), Y.data(), nNeg, nPos, static_cast<int>(negTotal), static_cast<int>(posTotal), a);
    return a;
}

}  // namespace

int bootstrapThreads()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return std::max(1, std::min(8, static_cast<int>(processors / 2)));
}

void BOOTSTRAPAREA(int K, const int* nNeg, const int* nPos, const PartialRange* range, const BootstrapOptions& options,
                   AreaBootstrap& result)
{
    result = AreaBootstrap{};
    result.replicates = options.replicates;
    result.seed = options.seed;
    result.level = options.level;
    result.hasPartial = range != nullptr;
    if (range) result.range = *range;
    long long negTotal = 0, posTotal = 0;
    for (int k = 1; k <= K; ++k) {
        negTotal += nNeg[k];
        posTotal += nPos[k];
    }
    if (K < 2 || negTotal <= 0 || posTotal <= 0 || !acceptable(options) || (range && !validRange(*range))) return;
    result.status = FIT_ESTIMATED;
    result.nNeg = negTotal;
    result.nPos = posTotal;

    std::vector<int> category(static_cast<std::size_t>(K));
    std::iota(category.begin(), category.end(), 1);
    const WeightedDraw negatives(category, std::vector<long long>(nNeg + 1, nNeg + K + 1));
    const WeightedDraw positives(category, std::vector<long long>(nPos + 1, nPos + K + 1));

    const int B = options.replicates;
    std::vector<double> area(static_cast<std::size_t>(B)), partial(range ? static_cast<std::size_t>(B) : 0);
    shareReplicates(B, threadsFor(options), [&](int begin, int end) {
        std::vector<int> neg(static_cast<std::size_t>(K) + 1), pos(static_cast<std::size_t>(K) + 1);
        for (int r = begin; r < end; ++r) {
            std::fill(neg.begin(), neg.end(), 0);
            std::fill(pos.begin(), pos.end(), 0);
            Generator gen(options.seed, r);
            for (long long i = 0; i < negTotal; ++i) ++neg[negatives.draw(gen)];
            for (long long i = 0; i < posTotal; ++i) ++pos[positives.draw(gen)];
            area[r] = areaOf(K, neg.data(), pos.data(), negTotal, posTotal);
            if (range) partial[r] = partialAreaOf(K, neg.data(), pos.data(), negTotal, posTotal, *range);
        }
    });

    const NonparametricArea npar = nonparametric(K, nNeg, nPos, negTotal, posTotal);
    result.area = summarise(npar.area, area.data(), B, options.level);
    result.deLongSe = npar.seArea;
    if (range) {
        result.partialArea =
            summarise(partialAreaOf(K, nNeg, nPos, negTotal, posTotal, *range), partial.data(), B, options.level);
        result.standardized = standardise(result.partialArea, *range);
    }
}

namespace {

// Each case's category under surrogate x (arrays from 0), 1 = least
// indicative, equal values one category; returns K.
int caseCategories(int n, const double* x, int lowValuesPositive, int* category)
{
    std::vector<double> oriented(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) oriented[i] = lowValuesPositive == 1 ? -x[i] : x[i];
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&oriented](int a, int b) { return oriented[a] < oriented[b]; });
    int K = 0;
    for (int t = 0; t < n; ++t) {
        if (t == 0 || oriented[order[t]] != oriented[order[t - 1]]) ++K;
        category[order[t]] = K;
    }
    return K;
}

// The partial area of surrogate j when case i counts times[i] times.
double casePartialArea(int n, const int* category, int K, const int* positive, const int* times, long long negTotal,
                       long long posTotal, const PartialRange& range, std::vector<int>& neg, std::vector<int>& pos)
{
    neg.assign(static_cast<std::size_t>(K) + 1, 0);
    pos.assign(static_cast<std::size_t>(K) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (times[i] > 0) (positive[i] ? pos : neg)[category[i]] += times[i];
    return partialAreaOf(K, neg.data(), pos.data(), negTotal, posTotal, range);
}

}  // namespace

void COMPAREPARTIAL(int n, int k, const double* values, const int* positive, const int* weight,
                    int lowValuesPositive, const PartialRange& range, const BootstrapOptions& options,
                    PartialComparison& result)
{
    result = PartialComparison{};
    result.range = range;
    result.replicates = options.replicates;
    result.seed = options.seed;
    result.level = options.level;
    RocComparison& c = result.comparison;
    if (k < 2 || k > MAX_COMPARED || n < 1 || !acceptable(options) || !validRange(range)) return;
    long long negTotal = 0, posTotal = 0;
    std::vector<int> negCases, posCases;
    std::vector<long long> negWeight, posWeight;
    for (int i = 0; i < n; ++i) {
        (positive[i] ? posTotal : negTotal) += weight[i];
        (positive[i] ? posCases : negCases).push_back(i);
        (positive[i] ? posWeight : negWeight).push_back(weight[i]);
    }
    if (negTotal < 2 || posTotal < 2) return;

    std::vector<int> category(static_cast<std::size_t>(n) * k), K(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j)
        K[j] = caseCategories(n, values + static_cast<std::size_t>(j) * n, lowValuesPositive,
                              category.data() + static_cast<std::size_t>(j) * n);

    const WeightedDraw negatives(negCases, negWeight), positives(posCases, posWeight);
    const int B = options.replicates;
    std::vector<double> partial(static_cast<std::size_t>(k) * B);
    shareReplicates(B, threadsFor(options), [&](int begin, int end) {
        std::vector<int> times(static_cast<std::size_t>(n)), neg, pos;
        for (int r = begin; r < end; ++r) {
            std::fill(times.begin(), times.end(), 0);
            Generator gen(options.seed, r);
            for (long long i = 0; i < negTotal; ++i) ++times[negatives.draw(gen)];
            for (long long i = 0; i < posTotal; ++i) ++times[positives.draw(gen)];
            for (int j = 0; j < k; ++j)
                partial[static_cast<std::size_t>(j) * B + r] =
                    casePartialArea(n, category.data() + static_cast<std::size_t>(j) * n, K[j], positive,
                                    times.data(), negTotal, posTotal, range, neg, pos);
        }
    });

    c.status = FIT_ESTIMATED;
    c.curves.resize(static_cast<std::size_t>(k));
    c.covariance.assign(static_cast<std::size_t>(k) * k, 0.0);
    std::vector<int> neg, pos;
    for (int j = 0; j < k; ++j) {
        const double estimate = casePartialArea(n, category.data() + static_cast<std::size_t>(j) * n, K[j], positive,
                                                weight, negTotal, posTotal, range, neg, pos);
        const BootstrapFigure f = summarise(estimate, partial.data() + static_cast<std::size_t>(j) * B, B, options.level);
        ComparedCurve& curve = c.curves[j];
        curve.area = f.estimate;
        curve.seArea = f.se;
        curve.lower = f.lower;
        curve.upper = f.upper;
        curve.nNeg = negTotal;
        curve.nPos = posTotal;
        result.standardized.push_back(standardise(f, range));
    }
    std::vector<double> mean(static_cast<std::size_t>(k), 0.0);
    for (int j = 0; j < k; ++j) {
        for (int r = 0; r < B; ++r) mean[j] += partial[static_cast<std::size_t>(j) * B + r];
        mean[j] /= B;
    }
    for (int a = 0; a < k; ++a)
        for (int b = a; b < k; ++b) {
            double s = 0.0;
            for (int r = 0; r < B; ++r)
                s += (partial[static_cast<std::size_t>(a) * B + r] - mean[a]) *
                     (partial[static_cast<std::size_t>(b) * B + r] - mean[b]);
            c.covariance[static_cast<std::size_t>(a) * k + b] = c.covariance[static_cast<std::size_t>(b) * k + a] =
                s / (B - 1);
        }

    std::vector<double> difference(static_cast<std::size_t>(B));
    for (int a = 0; a < k; ++a)
        for (int b = a + 1; b < k; ++b) {
            for (int r = 0; r < B; ++r)
                difference[r] = partial[static_cast<std::size_t>(a) * B + r] - partial[static_cast<std::size_t>(b) * B + r];
            const BootstrapFigure f =
                summarise(c.curves[a].area - c.curves[b].area, difference.data(), B, options.level);
            ComparedPair q;
            q.first = a;
            q.second = b;
            q.difference = f.estimate;
            q.seDifference = f.se;
            q.lower = f.lower;
            q.upper = f.upper;
            c.pairs.push_back(q);
        }
    // Two surrogates that order the cases alike differ by 0 in every
    // replicate: no z, rather than an infinitely significant one.
    PAIRTESTS(c.pairs);
    JOINTTEST(c);
}
