// Accuracy at cut-offs.
//
//   Exact limits of a proportion: C. J. Clopper and E. S. Pearson, The use
//   of confidence or fiducial limits illustrated in the case of the
//   binomial, Biometrika 26 (1934) 404-413, as beta quantiles (BETAINV).
//   Likelihood ratios: the log method of D. Simel, G. Samsa and D. Matchar,
//   Likelihood ratios with confidence: sample size estimation for
//   diagnostic test studies, J Clin Epidemiol 44 (1991) 763-770.
//   Predictive values at a prior: the logit limits of N. D. Mercaldo,
//   K. F. Lau and X. H. Zhou, Confidence intervals for predictive values
//   with an emphasis to case-control studies, Stat Med 26 (2007) 2170-2183.
//   Bootstrap: positives and negatives resampled separately, percentile
//   limits with the interpolation of Hyndman and Fan's definition 7.

#include "stats/cutoff_accuracy.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include "stats/distribution.h"

namespace {

// Products of counts below 2^31 and their squares: 128 bits hold them
// exactly, so ties between cut-offs are found as ties.
__extension__ typedef unsigned __int128 Wide;

// The counts of one cut-off.
struct Table {
    long long tp, fn, fp, tn;
};

// The Youden comparison: J = tp/NPos + tn/NNeg - 1 orders as this.
long long youdenScore(const Table& t, long long NNeg, long long NPos) { return t.tp * NNeg + t.tn * NPos; }

// (1 - Se)^2 + (1 - Sp)^2 times (NPos NNeg)^2.
Wide cornerScore(const Table& t, long long NNeg, long long NPos)
{
    const Wide a = static_cast<Wide>(t.fn * NNeg), b = static_cast<Wide>(t.fp * NPos);
    return a * a + b * b;
}

int reportCategory(int row, int K, int lowValuesPositive) { return lowValuesPositive == 1 ? K - row : row + 1; }

// The table of every category k: cases in k..K called positive.
void cumulate(int K, const int* nNeg, const int* nPos, long long NNeg, long long NPos, std::vector<Table>& t)
{
    t.resize(static_cast<std::size_t>(K) + 1);
    long long tp = 0, fp = 0;
    for (int k = K; k >= 1; --k) {
        tp += nPos[k];
        fp += nNeg[k];
        t[k] = {tp, NPos - tp, fp, NNeg - fp};
    }
}

// The row, in report order, of the largest J and of the nearest corner,
// each the first on a tie.
void chooseRows(int K, int lowValuesPositive, const std::vector<Table>& t, long long NNeg, long long NPos,
                int& youdenRow, int& cornerRow)
{
    long long bestJ = -1;
    Wide bestCorner = 0;
    youdenRow = cornerRow = -1;
    for (int row = 0; row < K; ++row) {
        const Table& c = t[reportCategory(row, K, lowValuesPositive)];
        const long long j = youdenScore(c, NNeg, NPos);
        if (j > bestJ) {
            bestJ = j;
            youdenRow = row;
        }
        const Wide d = cornerScore(c, NNeg, NPos);
        if (cornerRow < 0 || d < bestCorner) {
            bestCorner = d;
            cornerRow = row;
        }
    }
}

// J over the common denominator, its numerator exact: a J of 0 is 0, not
// the rounding left by 1/3 + 2/3 - 1.
double youdenIndex(const Table& t, long long NNeg, long long NPos)
{
    return static_cast<double>(youdenScore(t, NNeg, NPos) - NPos * NNeg) /
           (static_cast<double>(NPos) * static_cast<double>(NNeg));
}

// A ratio of two proportions a/n over b/m by the log method: not
// computable when b is 0, without limits when a is 0.
AccuracyEstimate logRatio(long long a, long long n, long long b, long long m, double z)
{
    AccuracyEstimate r;
    if (b == 0) return r;
    r.est = (static_cast<double>(a) / n) / (static_cast<double>(b) / m);
    if (a == 0) return r;
    const double se = std::sqrt(1.0 / a - 1.0 / n + 1.0 / b - 1.0 / m);
    r.lower = std::exp(std::log(r.est) - z * se);
    r.upper = std::exp(std::log(r.est) + z * se);
    return r;
}

double logistic(double t) { return 1.0 / (1.0 + std::exp(-t)); }

// A predictive value at the prior p by Bayes' rule, hit = p Se (PPV) or
// (1 - p) Sp (NPV), miss = (1 - p)(1 - Sp) or p (1 - Se). Logit limits only
// when every term of the logit and of its variance, (1 - Se)/(NPos Se) +
// Sp/(NNeg (1 - Sp)) for the PPV, is finite and not 0, that is for
// 0 < Se < 1 and 0 < Sp < 1; the variance is given by the caller.
AccuracyEstimate bayesValue(double hit, double miss, bool limits, double variance, double z)
{
    AccuracyEstimate r;
    if (hit + miss <= 0.0) return r;
    r.est = hit / (hit + miss);
    if (!limits) return r;
    const double logit = std::log(hit / miss), half = z * std::sqrt(variance);
    r.lower = logistic(logit - half);
    r.upper = logistic(logit + half);
    return r;
}

// One state's counts per category, resampled: as many cases drawn with
// replacement as the state has. Few cases per category are drawn one by
// one from a table of the cases; many are split among the categories by
// conditional binomial draws, whose cost does not grow with the weights.
class StateSampler {
public:
    StateSampler(int K, const int* counts, long long total) : K_(K), counts_(counts), total_(total)
    {
        if (total <= 16LL * K) {
            for (int k = 1; k <= K; ++k) cases_.insert(cases_.end(), static_cast<std::size_t>(counts[k]), k);
        }
    }
    void draw(std::mt19937_64& g, std::vector<int>& out) const
    {
        std::fill(out.begin(), out.end(), 0);
        if (!cases_.empty() || total_ == 0) {
            const Wide n = static_cast<Wide>(cases_.size());
            for (std::size_t i = 0; i < cases_.size(); ++i) ++out[cases_[static_cast<std::size_t>((g() * n) >> 64)]];
            return;
        }
        long long left = total_, mass = total_;
        for (int k = 1; k <= K_ && left > 0; ++k) {
            if (counts_[k] == 0) continue;
            int x = static_cast<int>(left);
            if (counts_[k] < mass) {
                std::binomial_distribution<int> b(static_cast<int>(left), static_cast<double>(counts_[k]) / mass);
                x = b(g);
            }
            out[k] = x;
            left -= x;
            mass -= counts_[k];
        }
    }

private:
    int K_;
    const int* counts_;
    long long total_;
    std::vector<int> cases_;
};

// Replicate b's generator, from the seed and b alone, so that the figures do
// not depend on which thread draws which replicate (splitmix64 spreads the
// pair over the 64 bits).
std::mt19937_64 replicateGenerator(std::uint32_t seed, int b)
{
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + static_cast<std::uint64_t>(b) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::mt19937_64(z ^ (z >> 31));
}

// Definition 7 of Hyndman and Fan: linear between the order statistics.
double percentile(std::vector<double>& v, double q)
{
    std::sort(v.begin(), v.end());
    const double h = (static_cast<double>(v.size()) - 1.0) * q;
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    if (lo + 1 >= v.size()) return v.back();
    return v[lo] + (h - static_cast<double>(lo)) * (v[lo + 1] - v[lo]);
}

void bootstrap(int K, const double* values, const int* nNeg, const int* nPos, int lowValuesPositive,
               CutoffAccuracy& r, int threads)
{
    const int B = r.replicates;
    const long long NNeg = r.NNeg, NPos = r.NPos;
    std::vector<double> J(static_cast<std::size_t>(B)), value(static_cast<std::size_t>(B));
    const StateSampler negatives(K, nNeg, NNeg), positives(K, nPos, NPos);
    auto work = [&](int first, int last) {
        std::vector<int> bNeg(static_cast<std::size_t>(K) + 1), bPos(static_cast<std::size_t>(K) + 1);
        std::vector<Table> t;
        for (int b = first; b < last; ++b) {
            std::mt19937_64 g = replicateGenerator(r.seed, b);
            negatives.draw(g, bNeg);
            positives.draw(g, bPos);
            cumulate(K, bNeg.data(), bPos.data(), NNeg, NPos, t);
            int youdenRow, cornerRow;
            chooseRows(K, lowValuesPositive, t, NNeg, NPos, youdenRow, cornerRow);
            const int k = reportCategory(youdenRow, K, lowValuesPositive);
            J[static_cast<std::size_t>(b)] = youdenIndex(t[k], NNeg, NPos);
            value[static_cast<std::size_t>(b)] = values[k];
        }
    };
    int n = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    n = std::max(1, std::min(n, B));
    std::vector<std::thread> workers;
    for (int w = 1; w < n; ++w) workers.emplace_back(work, static_cast<int>(static_cast<long long>(B) * w / n),
                                                      static_cast<int>(static_cast<long long>(B) * (w + 1) / n));
    work(0, static_cast<int>(B / n));
    for (std::thread& w : workers) w.join();
    const double tail = (1.0 - r.level) / 2.0;
    r.jLower = percentile(J, tail);
    r.jUpper = percentile(J, 1.0 - tail);
    r.valueLower = percentile(value, tail);
    r.valueUpper = percentile(value, 1.0 - tail);
}

}  // namespace

AccuracyEstimate clopperPearson(int x, int n, double level)
{
    AccuracyEstimate r;
    if (n <= 0) return r;
    const double alpha = 1.0 - level;
    r.est = static_cast<double>(x) / n;
    r.lower = x == 0 ? 0.0 : BETAINV(alpha / 2.0, x, n - x + 1.0);
    r.upper = x == n ? 1.0 : BETAINV(1.0 - alpha / 2.0, x + 1.0, n - x);
    return r;
}

CutoffAccuracy CUTOFFACCURACY(int K, const double* values, const int* nNeg, const int* nPos, int lowValuesPositive,
                              double level, double prior, int replicates, std::uint32_t seed, int threads)
{
    CutoffAccuracy r;
    r.level = level;
    r.prior = prior;
    r.seed = seed;
    long long NNeg = 0, NPos = 0;
    for (int k = 1; k <= K; ++k) {
        NNeg += nNeg[k];
        NPos += nPos[k];
    }
    r.NNeg = static_cast<int>(NNeg);
    r.NPos = static_cast<int>(NPos);
    if (K < 2 || NNeg <= 0 || NPos <= 0) return r;
    r.status = FIT_ESTIMATED;

    const double z = INVNOR(1.0 - (1.0 - level) / 2.0);
    std::vector<Table> t;
    cumulate(K, nNeg, nPos, NNeg, NPos, t);
    r.rows.resize(static_cast<std::size_t>(K));
    for (int row = 0; row < K; ++row) {
        const int k = reportCategory(row, K, lowValuesPositive);
        const Table& c = t[k];
        CutoffRow& o = r.rows[static_cast<std::size_t>(row)];
        o.category = k;
        o.value = values[k];
        o.tp = static_cast<int>(c.tp);
        o.fn = static_cast<int>(c.fn);
        o.fp = static_cast<int>(c.fp);
        o.tn = static_cast<int>(c.tn);
        o.sensitivity = clopperPearson(o.tp, r.NPos, level);
        o.specificity = clopperPearson(o.tn, r.NNeg, level);
        o.lrPositive = logRatio(c.tp, NPos, c.fp, NNeg, z);
        o.lrNegative = logRatio(c.fn, NPos, c.tn, NNeg, z);
        o.ppv = clopperPearson(o.tp, o.tp + o.fp, level);
        o.npv = clopperPearson(o.tn, o.tn + o.fn, level);
        // Se and Sp, and their complements, from the counts: 1 - Se as a
        // difference would lose the digits of a small fn / NPos.
        const double se = static_cast<double>(c.tp) / NPos, missSe = static_cast<double>(c.fn) / NPos;
        const double sp = static_cast<double>(c.tn) / NNeg, missSp = static_cast<double>(c.fp) / NNeg;
        const bool interior = c.tp > 0 && c.fn > 0 && c.tn > 0 && c.fp > 0;
        o.ppvPrior = bayesValue(prior * se, (1.0 - prior) * missSp, interior,
                                interior ? missSe / (NPos * se) + sp / (NNeg * missSp) : 0.0, z);
        o.npvPrior = bayesValue((1.0 - prior) * sp, prior * missSe, interior,
                                interior ? se / (NPos * missSe) + missSp / (NNeg * sp) : 0.0, z);
        o.youden = youdenIndex(c, NNeg, NPos);
    }
    chooseRows(K, lowValuesPositive, t, NNeg, NPos, r.youdenRow, r.cornerRow);

    if (replicates > 0) {
        r.replicates = replicates;
        bootstrap(K, values, nNeg, nPos, lowValuesPositive, r, threads);
    }
    return r;
}
