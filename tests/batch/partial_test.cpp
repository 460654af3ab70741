// torvik-batch analyze and compare with the partial area and the bootstrap,
// run as separate processes: the options, partial.txt, the JSON objects and
// the comparison of partial areas.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/batch_run.h"

namespace {

// Gold, Score and Other of eight cases. Score: negatives 1..4, positives 3,
// 5, 6, 7: area 14.5 / 16; over specificity .75..1 (FPR 0..0.25) the curve
// stands at TPR 0.75, a partial area of 0.1875 and McClish's 6/7; over
// sensitivity .25...75 it stands on FPR 0: 0.5, McClish's 1. Other:
// negatives 2, 1, 6, 3, positives 4, 5, 7, 8: over FPR 0..0.25 at TPR 0.5,
// a partial area of 0.125.
const QString FILE_ = QStringLiteral(TORVIK_PARTIAL_FILE);

// What one process left behind. The status stays -1 until a run fills it in, and json is an empty
// object when run.json is missing or cannot be parsed.
struct Outcome {
    int status = -1;
    QByteArray out, err;
    QJsonObject json;
};

// Runs the command with the given folder, where relative names such as run.json and out end up,
// then reads run.json back from it. A caller should check the status first, since an empty json
// would satisfy any test that a key is absent.
Outcome batch(const QString& command, const QStringList& arguments, const QString& folder)
{
    const BatchOutcome r = runBatch(QStringLiteral(TORVIK_BATCH), QStringList{command} + arguments, folder);
    Outcome o{r.status, r.out, r.err, {}};
    QFile json(folder + "/run.json");
    if (json.open(QIODevice::ReadOnly)) o.json = QJsonDocument::fromJson(json.readAll()).object();
    return o;
}

// The options common to the analyze tests, with the test's own put after them.
QStringList analysis(const QStringList& more)
{
    return QStringList{FILE_, "--gold", "Gold", "--surrogate", "Score", "--positive", "1", "--json", "run.json"} + more;
}

// If groups is missing or empty, at(0) gives an undefined value and the result is an empty object,
// so the checks on its values fail without a crash.
QJsonObject firstGroup(const Outcome& o) { return o.json["groups"].toArray().at(0).toObject(); }

// A file that cannot be opened reads as empty, so a check that some text is there fails, while a
// check that it is absent would pass.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BatchPartial, PartialAreaGivesTheFileAndTheJsonOfBothObjects)
{
    // McClish's value rescales the area between chance and perfect. For FPR 0 to 0.25 chance gives
    // 0.25 * 0.25 / 2 = 0.03125 and perfect gives 0.25, so 0.1875 becomes (1 + 0.15625 / 0.21875)
    // / 2 = 6/7. The third case expects the same numbers as the first: neither the binormal model
    // nor the limit on categories may move the partial area.
    struct Case {
        const char* what;
        QStringList options;
        const char* focus;
        double from, to, area, standardized;
    } cases[] = {
        {"specificity by default", {"--partial-area", "0.75,1"}, "specificity", 0.75, 1.0, 0.1875, 6.0 / 7.0},
        {"sensitivity", {"--partial-area", "0.25,0.75", "--partial-focus", "sensitivity"}, "sensitivity", 0.25, 0.75,
         0.5, 1.0},
        {"binormal model, two categories", {"--partial-area", "0.75,1", "--model", "binormal", "--max-categories", "2"},
         "specificity", 0.75, 1.0, 0.1875, 6.0 / 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Outcome o = batch("analyze", analysis(c.options + QStringList{"--out", "out"}), dir.path());
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        const QJsonObject g = firstGroup(o);
        const QJsonObject p = g["partialArea"].toObject(), b = g["bootstrapArea"].toObject();
        EXPECT_EQ(p["focus"].toString(), c.focus);
        EXPECT_DOUBLE_EQ(p["from"].toDouble(), c.from);
        EXPECT_DOUBLE_EQ(p["to"].toDouble(), c.to);
        // 0.1875 and 0.5 are exact in binary, so the area is compared directly; 6/7 is not, hence
        // the tolerance on the next line.
        EXPECT_DOUBLE_EQ(p["area"].toDouble(), c.area);
        EXPECT_NEAR(p["standardized"].toDouble(), c.standardized, 1e-12);
        // A limit may equal the estimate, so the bounds are not strict. The standardized ones also
        // get 1e-12 of slack, because in the sensitivity case the estimate is 1 and rounding could
        // put it just beside a limit.
        EXPECT_LE(p["lower"].toDouble(), c.area);
        EXPECT_GE(p["upper"].toDouble(), c.area);
        EXPECT_LE(p["standardizedLower"].toDouble(), c.standardized + 1e-12);
        EXPECT_GE(p["standardizedUpper"].toDouble(), c.standardized - 1e-12);
        // No case passes --bootstrap or --seed, so 2000 and 1989 are the defaults.
        EXPECT_EQ(p["bootstrap"].toInt(), 2000);
        EXPECT_EQ(p["seed"].toInt(), 1989);
        EXPECT_GT(b["se"].toDouble(), 0.0);
        // Asking for a partial area also bootstraps the whole area, whose estimate is 14.5 / 16 =
        // 0.90625.
        EXPECT_LE(b["lower"].toDouble(), 14.5 / 16.0);
        EXPECT_GE(b["upper"].toDouble(), 14.5 / 16.0);
        EXPECT_EQ(b["bootstrap"].toInt(), 2000);
        EXPECT_EQ(b["seed"].toInt(), 1989);
        const QByteArray text = readAll(dir.path() + "/out/partial.txt");
        EXPECT_TRUE(text.contains("PARTIAL AREA AND BOOTSTRAP LIMITS\r\n"));
        EXPECT_TRUE(text.contains("Surrogate = Score, Gold Standard = Gold"));
        EXPECT_TRUE(text.contains(QByteArray("Partial area focus = ") + c.focus + "\r\n"));
        EXPECT_TRUE(text.contains("Bootstrap replicates (stratified) = 2000\r\n"));
    }
}

TEST(BatchPartial, TheBootstrapAloneBootstrapsTheWholeAreaAndTheSeedDecides)
{
    QTemporaryDir dir;
    // Each call writes into the same folder and replaces the files of the call before. The status
    // is checked with EXPECT because ASSERT returns without a value, which a lambda returning an
    // Outcome cannot do.
    auto run = [&](const QStringList& options) {
        const Outcome o = batch("analyze", analysis(options + QStringList{"--out", "out"}), dir.path());
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        return o;
    };
    // 4294967295 is 2^32 - 1, the largest seed of 32 bits; the test of bad values below has the
    // next number refused.
    const Outcome first = run({"--bootstrap", "500", "--seed", "4294967295"});
    const QJsonObject g = firstGroup(first);
    EXPECT_FALSE(g.contains("partialArea"));
    const QJsonObject b = g["bootstrapArea"].toObject();
    EXPECT_EQ(b["bootstrap"].toInt(), 500);
    // Read as a double because the seed does not fit an int, for which toInt() would return 0.
    EXPECT_EQ(b["seed"].toDouble(), 4294967295.0);
    // Read before the later runs replace the file.
    const QByteArray text = readAll(dir.path() + "/out/partial.txt");
    EXPECT_TRUE(text.contains("Random number seed = 4294967295\r\n"));
    // The search minds upper and lower case, so a title in capitals does not count; only the lines
    // of results are meant.
    EXPECT_FALSE(text.contains("Partial Area"));

    // The same seed gives the same limits, another seed others.
    EXPECT_EQ(firstGroup(run({"--bootstrap", "500", "--seed", "4294967295"}))["bootstrapArea"], g["bootstrapArea"]);
    const QJsonObject other = firstGroup(run({"--bootstrap", "500", "--seed", "1"}))["bootstrapArea"].toObject();
    EXPECT_NE(QJsonValue(other), g["bootstrapArea"]);
}

TEST(BatchPartial, WithoutTheOptionsNothingOfThemIsWritten)
{
    QTemporaryDir dir;
    const Outcome o = batch("analyze", analysis({"--out", "out"}), dir.path());
    // The run must have succeeded, or the empty JSON of a failed one would pass the checks for
    // absent keys.
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_FALSE(firstGroup(o).contains("bootstrapArea"));
    EXPECT_FALSE(firstGroup(o).contains("partialArea"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out/partial.txt"));
    // Shows that the folder was written, so partial.txt is absent by itself and not because all
    // reports are.
    EXPECT_TRUE(QFile::exists(dir.path() + "/out/statistics.txt"));
}

TEST(BatchPartial, ABadValueExitsWithTwoAndOneLine)
{
    // A range needs exactly two numbers, the first below the second and both within 0 to 1; nan is
    // refused as well. Replicates and seeds must be plain whole numbers within their limits, so
    // 2e3 fails although it means 2000. A focus without a range and a seed on its own are refused
    // too.
    const QStringList wrong[] = {
        {"--partial-area", "0.5"},
        {"--partial-area", "0.8,0.2"},
        {"--partial-area", "0.5,0.5"},
        {"--partial-area", "-0.1,0.5"},
        {"--partial-area", "0,1.5"},
        {"--partial-area", "nan,1"},
        {"--partial-area", "0,1,2"},
        {"--partial-area", "0.5,1", "--partial-focus", "both"},
        {"--partial-focus", "sensitivity"},
        {"--bootstrap", "199"},
        {"--bootstrap", "100001"},
        {"--bootstrap", "2e3"},
        {"--bootstrap", "500", "--seed", "4294967296"},
        {"--bootstrap", "500", "--seed", "1.5"},
        {"--seed", "7"},
    };
    for (const QStringList& w : wrong) {
        QTemporaryDir dir;
        const Outcome o = batch("analyze", analysis(w + QStringList{"--out", "out"}), dir.path());
        EXPECT_EQ(o.status, 2) << w.join(' ').toStdString();
        // One newline means a single line of message, with no usage text after it; the next check
        // wants that line to begin with the name of an option.
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_TRUE(o.err.startsWith("torvik-batch analyze: --")) << o.err.toStdString();
        // The options are refused before anything is written: neither the report folder nor the
        // JSON may exist.
        EXPECT_FALSE(QDir(dir.path() + "/out").exists());
        EXPECT_FALSE(QFile::exists(dir.path() + "/run.json"));
    }
}

TEST(BatchPartial, PrintItemsNamePartialAndItsPagesCarryTheBlock)
{
    QTemporaryDir dir;
    const Outcome o = batch("analyze",
                            analysis({"--partial-area", "0.75,1", "--print", "p.pdf", "--print-items", "partial"}),
                            dir.path());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    QProcess text;
    // Needs pdftotext on the path; if it cannot start, the wait below returns false and the test
    // fails. The final dash sends the text to standard output.
    text.start("pdftotext", {"-layout", dir.path() + "/p.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QByteArray pages = text.readAllStandardOutput();
    EXPECT_TRUE(pages.contains("Partial Area and Bootstrap Limits"));
    EXPECT_TRUE(pages.contains("PARTIAL AREA AND BOOTSTRAP LIMITS"));
    EXPECT_TRUE(pages.contains("Partial Area = 0.1875"));
    // With partial as the only item, the pages of the other results must be left out.
    EXPECT_FALSE(pages.contains("ROC Statistics"));
}

TEST(BatchPartial, CompareGivesThePairsOnPartialAreasByTheBootstrap)
{
    QTemporaryDir dir;
    const QStringList both{FILE_, "--gold", "Gold", "--surrogate", "Score", "--surrogate", "Other", "--positive", "1",
                           "--json", "run.json", "--out", "out"};
    const Outcome o =
        batch("compare", both + QStringList{"--partial-area", "0.75,1", "--bootstrap", "400", "--seed", "11"},
              dir.path());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    // The two surrogates make one pair, so the first comparison holds both curves and a single
    // entry in pairs.
    const QJsonObject c = o.json["comparisons"].toArray().at(0).toObject();
    EXPECT_EQ(c["method"].toString(), "bootstrap");
    const QJsonObject range = c["partialArea"].toObject();
    EXPECT_EQ(range["focus"].toString(), "specificity");
    EXPECT_EQ(range["bootstrap"].toInt(), 400);
    EXPECT_EQ(range["seed"].toInt(), 11);
    const QJsonArray curves = c["curves"].toArray();
    // Stops here if a curve is missing, before the elements are read by index.
    ASSERT_EQ(curves.size(), 2);
    // The curves come in the order of the --surrogate options: Score, then Other.
    EXPECT_DOUBLE_EQ(curves[0].toObject()["area"].toDouble(), 0.1875);
    EXPECT_DOUBLE_EQ(curves[1].toObject()["area"].toDouble(), 0.125);
    EXPECT_NEAR(curves[0].toObject()["standardized"].toDouble(), 6.0 / 7.0, 1e-12);
    const QJsonObject pair = c["pairs"].toArray().at(0).toObject();
    // Score less Other: 0.1875 - 0.125 = 0.0625.
    EXPECT_DOUBLE_EQ(pair["difference"].toDouble(), 0.0625);
    // The standard error comes from random replicates, so only its sign is checked, not a value.
    EXPECT_GT(pair["seDifference"].toDouble(), 0.0);
    const QByteArray text = readAll(dir.path() + "/out/comparison.txt");
    EXPECT_TRUE(text.contains("    Partial areas of the same cases over specificity 0.7500 to 1.0000,\r\n"));
    EXPECT_TRUE(text.contains("    paired bootstrap of 400 replicates (seed 11), percentile limits\r\n"));

    // Without the option: DeLong's comparison of the whole areas, as always.
    QTemporaryDir plain;
    const Outcome d = batch("compare", both, plain.path());
    ASSERT_EQ(d.status, 0) << d.err.toStdString();
    const QJsonObject dc = d.json["comparisons"].toArray().at(0).toObject();
    // Only the bootstrap comparison names its method; without the option the key is absent.
    EXPECT_FALSE(dc.contains("method"));
    EXPECT_DOUBLE_EQ(dc["curves"].toArray().at(0).toObject()["area"].toDouble(), 14.5 / 16.0);
    EXPECT_FALSE(readAll(plain.path() + "/out/comparison.txt").contains("bootstrap"));

    // The bootstrap compares surrogates on the same cases over a range only.
    for (const QStringList& w : {both + QStringList{"--bootstrap", "400"},
                                 QStringList{FILE_, "--gold", "Gold", "--surrogate", "Score", "--group", "Other",
                                             "--partial-area", "0,1"}}) {
        // The first case has replicates but no range, the second a valid range but groups in place
        // of a second surrogate. Both end with status 2, as bad option values do in analyze.
        QTemporaryDir wrong;
        const Outcome e = batch("compare", w, wrong.path());
        EXPECT_EQ(e.status, 2) << w.join(' ').toStdString();
        EXPECT_EQ(e.err.count('\n'), 1) << e.err.toStdString();
    }
}

}  // namespace
