/*
 * Splits the command line in two: the surrogates are collected here, and what remains goes to the
 * parser of analyze. Options without meaning for a comparison are refused by name before that
 * parser could accept them. The rules that tie options together come last, since they need both
 * halves: whether the comparison is paired follows from the number of surrogates, and the group,
 * model and partial area are judged by it.
 */
#include "batch/compare_options.h"

#include "stats/roc_comparison.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch compare FILE --gold NAME --surrogate A --surrogate B [--surrogate C ...]\n"
    "       torvik-batch compare FILE --gold NAME --surrogate A --group NAME [--model nonparametric|binormal]\n"
    "         [--positive VALUE] [--low-positive] [--group NAME] [--freq NAME]\n"
    "         [--select \"NAME OP VALUE\" [--and|--or \"NAME OP VALUE\"]] [--confidence 90|95|99]\n"
    "         [--delimiter comma|blank|tab|semicolon|none] [--names|--no-names] [--decimal-comma]\n"
    "         [--out DIR [--graph-format bmp|png|svg|pdf]] [--json OUT]\n"
    "         [--partial-area LOW,HIGH [--partial-focus specificity|sensitivity] [--bootstrap B] [--seed S]]\n"
    "  OP is one of =, >, <, >=, <=, <>; two to eight surrogates are compared on the same cases,\n"
    "  or one surrogate in the groups of --group as independent samples\n";

// The options of analyze that have no meaning for a comparison.
const char* const NOT_TAKEN[] = {"max-iterations", "max-categories", "tolerance", "prior", "cost-fp", "cost-fn",
                                 "benefit-tp", "benefit-tn", "graphs", "curve-only", "print", "print-items",
                                 "accuracy"};

bool isOption(const QString& a, const QString& name) { return a == "--" + name || a == "-" + name; }

}  // namespace

int parseCompareOptions(const QStringList& arguments, CompareOptions& o)
{
    // Set before the first check, as the usage errors below rely on it.
    setUsage("compare", USAGE);
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (isOption(a, "surrogate")) {
            if (i + 1 >= arguments.size()) return analyzeUsageError("--surrogate needs a NAME");
            // The next argument is taken as the name whatever it looks like, even with a leading
            // dash, and i steps over it.
            o.surrogates << arguments[++i];
            continue;
        }
        if (a.startsWith("--surrogate=")) {
            // "--surrogate=" has 12 characters, so "--surrogate=A" leaves "A".
            o.surrogates << a.mid(12);
            continue;
        }
        for (const char* name : NOT_TAKEN)
            if (isOption(a, name) || a.startsWith(QString("--") + name + "="))
                return analyzeUsageError(QString("--%1 is not an option of compare").arg(name));
        rest << a;
    }
    if (o.surrogates.isEmpty()) return analyzeUsageError("--gold and --surrogate are both needed");
    if (o.surrogates.size() > MAX_COMPARED) return analyzeUsageError("at most eight surrogates can be compared");
    // removeDuplicates returns how many it took out: A, B, A gives 1 and is refused. The limit
    // above counts before this, repeats included.
    if (o.surrogates.removeDuplicates() > 0) return analyzeUsageError("a surrogate is named twice");
    // The parser of analyze is handed the first surrogate alone, put back as its single
    // --surrogate; the list is known not to be empty by now.
    if (const int status = parseAnalyzeOptions(rest + QStringList{"--surrogate", o.surrogates.first()}, o.analysis))
        return status;
    o.paired = o.surrogates.size() >= 2;
    if (!o.paired && o.analysis.group.isEmpty())
        return analyzeUsageError("one surrogate is compared across the groups of --group");
    // modelGiven limits this to a model asked for on the command line; a default is not held
    // against a paired comparison.
    if (o.paired && o.analysis.modelGiven && o.analysis.binormal)
        return analyzeUsageError("--model binormal belongs to the comparison of groups (one surrogate)");
    if (o.surrogates.contains(o.analysis.gold)) return analyzeUsageError("a surrogate cannot be the gold standard");
    // The bootstrap compares partial areas of surrogates on the same cases.
    if (!o.paired && o.analysis.partialArea)
        return optionValueError("--partial-area belongs to the comparison of surrogates on the same cases");
    if (o.analysis.bootstrap && !o.analysis.partialArea) return optionValueError("--bootstrap in compare needs --partial-area");
    return 0;
}
