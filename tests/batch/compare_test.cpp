// torvik-batch compare run as a separate process: its JSON field by field,
// its report file and graph, and its exit status. The data (compare.txt)
// are small enough to work out by hand: in North, A separates the two
// negatives (1, 2) from the two positives (3, 4) and B (negatives 1, 3,
// positives 2, 4) has area 3/4; in South, A has area 1 again (positives 3,
// 5 over negatives 2, 1) and B has area 1/2 (positives 1 and 3 over two
// negatives at 2).

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../support/batch_run.h"

namespace {

// Both macros named TORVIK_ in this code's paths must expand to string literals, since here the
// folder is joined to the file name by the compiler. Most tests reach this file through compare();
// the ones that need other data write their own file into a temporary folder and call runBatch
// directly.
const QString DATA = QStringLiteral(TORVIK_TEST_FILES "/analysis/compare.txt");

// One finished run. The json member stays an empty object unless standard output was asked for and
// parsed, and a field read from an empty object gives Qt's default (0, an empty string, an empty
// array), so tests assert the status before they trust the fields.
struct Outcome {
    BatchOutcome run;
    QJsonObject json;
};

// Runs "compare" on DATA with the given arguments appended. The folder handed to runBatch is
// deleted when this function returns, so a test that wants to look at written files has to name a
// folder of its own with --out, one that outlives the call.
Outcome compare(const QStringList& arguments)
{
    QTemporaryDir fresh;
    Outcome o;
    o.run = runBatch(QStringLiteral(TORVIK_BATCH), QStringList{"compare", DATA} + arguments, fresh.path());
    // A lone "-" among the arguments is taken to mean that --json sends its document to standard
    // output. Text that does not parse becomes an empty object here instead of an error, and shows
    // up later as missing fields.
    if (arguments.contains("-")) o.json = QJsonDocument::fromJson(o.run.out).object();
    return o;
}

// Two surrogates make the comparison paired. Neither --confidence nor --model is given, so the
// tests that use this list also hold the program to its defaults, 95 and nonparametric.
const QStringList PAIRED = {"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--positive", "1", "--json", "-"};

void expectPair(const QJsonObject& p, const char* first, const char* second, double difference, double se, double z,
                double pValue)
{
    SCOPED_TRACE(std::string(first) + " - " + second);
    EXPECT_EQ(p["first"].toString(), first);
    EXPECT_EQ(p["second"].toString(), second);
    EXPECT_NEAR(p["difference"].toDouble(), difference, 1e-12);
    EXPECT_NEAR(p["seDifference"].toDouble(), se, 1e-12);
    EXPECT_NEAR(p["lower"].toDouble(), difference - 1.959963984540054 * se, 1e-9);
    EXPECT_NEAR(p["upper"].toDouble(), difference + 1.959963984540054 * se, 1e-9);
    EXPECT_NEAR(p["z"].toDouble(), z, 1e-9);
    EXPECT_NEAR(p["p"].toDouble(), pValue, 1e-9);
    EXPECT_NEAR(p["pHolm"].toDouble(), pValue, 1e-9);  // one pair: nothing to adjust
}

// By groups: North's variances are 0 (A) and 1/8 (B), uncorrelated, so the
// difference 1/4 has SE sqrt(1/8) and z = 1/sqrt 2, P = 0.4795001; South's
// are 0 and 1/4 (B's positive components 0 and 1, negative ones 1/2 and
// 1/2), difference 1/2, SE 1/2, z = 1, P = 0.3173105. Each joint
// chi-square of two curves is z^2.
TEST(BatchCompare, PairedByGroupsFieldByField)
{
    // With two surrogates, --group gives one paired comparison per site, where with one surrogate
    // it would set the sites against each other.
    const Outcome o = compare(PAIRED + QStringList{"--group", "Site"});
    ASSERT_EQ(o.run.status, 0) << o.run.err.toStdString();
    EXPECT_EQ(o.json["kind"].toString(), "paired");
    EXPECT_EQ(o.json["gold"].toString(), "Gold");
    // The value was given as "1" and is reported in the program's own number form, with a decimal.
    EXPECT_EQ(o.json["positive"].toString(), "1.0");
    EXPECT_EQ(o.json["confidence"].toInt(), 95);
    EXPECT_EQ(o.json["model"].toString(), "nonparametric");
    EXPECT_TRUE(o.json["messages"].toArray().isEmpty());
    const QJsonArray comparisons = o.json["comparisons"].toArray();
    ASSERT_EQ(comparisons.size(), 2);

    // A's area is 1 with variance 0 in both sites, so B's numbers settle the rest of each row. For
    // North, B's positive components are 1/2 and 1 and its negative ones 1 and 1/2; each pair has
    // variance 1/8, and 1/8 / 2 + 1/8 / 2 = 1/8.
    const struct {
        const char* group;
        double areaB, varB, z, p;
    } groups[] = {{"North", 0.75, 0.125, 0.7071067811865475, 0.4795001221869535},
                  {"South", 0.5, 0.25, 1.0, 0.3173105078629141}};
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(groups[g].group);
        const QJsonObject c = comparisons[g].toObject();
        EXPECT_EQ(c["group"].toString(), groups[g].group);
        EXPECT_EQ(c["casesUsed"].toInt(), 4);
        // Where the expected number is 0, the default of -1 matters: a missing field would
        // otherwise read as 0 and pass. The same holds for the other reads with -1 in these tests.
        EXPECT_EQ(c["casesLeftOut"].toInt(-1), 0);
        const QJsonArray curves = c["curves"].toArray();
        ASSERT_EQ(curves.size(), 2);
        const QJsonObject a = curves[0].toObject(), b = curves[1].toObject();
        EXPECT_EQ(a["name"].toString(), "A");
        EXPECT_EQ(b["name"].toString(), "B");
        EXPECT_DOUBLE_EQ(a["area"].toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(a["seArea"].toDouble(-1), 0.0);
        // A standard error of 0 gives no limits, as in analyze.
        EXPECT_TRUE(a["lower"].isNull());
        // A key that is absent reads as undefined, which isNull() does not accept, so the limits
        // have to be present in the JSON and hold null.
        EXPECT_TRUE(a["upper"].isNull());
        EXPECT_DOUBLE_EQ(b["area"].toDouble(), groups[g].areaB);
        EXPECT_NEAR(b["seArea"].toDouble(), std::sqrt(groups[g].varB), 1e-15);
        // Area limits are cut to 0..1. North's lower limit is 0.75 - 1.96 x 0.3536 = 0.057 and
        // stands; South's would be 0.5 - 0.98 = -0.48 and becomes 0. Both upper limits pass 1
        // (1.44 and 1.48), hence the plain 1.0 on the next line.
        EXPECT_NEAR(b["lower"].toDouble(), std::max(0.0, groups[g].areaB - 1.959963984540054 * std::sqrt(groups[g].varB)), 1e-9);
        EXPECT_DOUBLE_EQ(b["upper"].toDouble(), 1.0);
        EXPECT_EQ(b["nNeg"].toInt(), 2);
        EXPECT_EQ(b["nPos"].toInt(), 2);
        // Rows and columns follow the order of "curves". A separates the states fully, so its
        // components do not vary, and both its variance and its covariance with B are 0; only the
        // last entry is left.
        const QJsonArray cov = c["covariance"].toArray();
        ASSERT_EQ(cov.size(), 2);
        EXPECT_DOUBLE_EQ(cov[0].toArray()[0].toDouble(-1), 0.0);
        EXPECT_DOUBLE_EQ(cov[0].toArray()[1].toDouble(-1), 0.0);
        EXPECT_DOUBLE_EQ(cov[1].toArray()[0].toDouble(-1), 0.0);
        EXPECT_NEAR(cov[1].toArray()[1].toDouble(), groups[g].varB, 1e-15);
        const QJsonArray pairs = c["pairs"].toArray();
        ASSERT_EQ(pairs.size(), 1);
        expectPair(pairs[0].toObject(), "A", "B", 1.0 - groups[g].areaB, std::sqrt(groups[g].varB), groups[g].z,
                   groups[g].p);
        const QJsonObject joint = c["joint"].toObject();
        // With two curves the joint test has one degree of freedom and asks the same question as
        // the pair, so its P must agree with the pair's two-sided P. It is held to 1e-6, less
        // tightly than the pair's 1e-9.
        EXPECT_NEAR(joint["chiSquare"].toDouble(), groups[g].z * groups[g].z, 1e-9);
        EXPECT_EQ(joint["df"].toInt(), 1);
        EXPECT_NEAR(joint["p"].toDouble(), groups[g].p, 1e-6);
    }
}

// Low values positive turn every comparison of separated cases over: A's
// area is 0 in North and B's 1/4; the difference is -1/4.
TEST(BatchCompare, LowValuesPositiveAndTheWholeFileAsOneComparison)
{
    // Turning the direction round replaces each area by one minus itself: A goes from 1 to 0 and B
    // from 3/4 to 1/4. Without --group there is a single comparison, whose "group" is present but
    // null, and the rows dropped by --select are counted as left out.
    const Outcome north = compare(PAIRED + QStringList{"--low-positive", "--select", "Site = North"});
    ASSERT_EQ(north.run.status, 0) << north.run.err.toStdString();
    const QJsonObject c = north.json["comparisons"].toArray()[0].toObject();
    EXPECT_TRUE(c["group"].isNull());
    EXPECT_EQ(c["casesUsed"].toInt(), 4);
    EXPECT_EQ(c["casesLeftOut"].toInt(), 4);  // South, not selected
    const QJsonArray curves = c["curves"].toArray();
    EXPECT_DOUBLE_EQ(curves[0].toObject()["area"].toDouble(-1), 0.0);
    EXPECT_DOUBLE_EQ(curves[1].toObject()["area"].toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(c["pairs"].toArray()[0].toObject()["difference"].toDouble(), -0.25);
}

// One surrogate, the sites as independent samples: B's areas 3/4 and 1/2
// with variances 1/8 and 1/4 from each site's own cases; the difference 1/4
// has SE sqrt(3/8) = 0.6123724, z = 0.4082483, P = 0.6830914; the
// covariance is diagonal; homogeneity chi-square z^2 = 1/6.
TEST(BatchCompare, UnpairedSitesFieldByField)
{
    // One surrogate with --group is the unpaired form: the curves are named after the groups, not
    // the surrogate. The confidence of 90 needs the quantile 1.6449, so expectPair, which is fixed
    // to 95%, cannot be used for the pair below.
    const Outcome o = compare({"--gold", "Gold", "--surrogate", "B", "--group", "Site", "--positive", "1",
                               "--confidence", "90", "--json", "-"});
    ASSERT_EQ(o.run.status, 0) << o.run.err.toStdString();
    EXPECT_EQ(o.json["kind"].toString(), "unpaired");
    EXPECT_EQ(o.json["confidence"].toInt(), 90);
    const QJsonArray comparisons = o.json["comparisons"].toArray();
    ASSERT_EQ(comparisons.size(), 1);
    const QJsonObject c = comparisons[0].toObject();
    EXPECT_TRUE(c["group"].isNull());
    EXPECT_EQ(c["casesUsed"].toInt(), 8);
    EXPECT_EQ(c["casesLeftOut"].toInt(-1), 0);
    const QJsonArray curves = c["curves"].toArray();
    ASSERT_EQ(curves.size(), 2);
    EXPECT_EQ(curves[0].toObject()["name"].toString(), "North");
    EXPECT_EQ(curves[1].toObject()["name"].toString(), "South");
    EXPECT_DOUBLE_EQ(curves[0].toObject()["area"].toDouble(), 0.75);
    EXPECT_NEAR(curves[1].toObject()["seArea"].toDouble(), 0.5, 1e-15);
    // 90%: 0.75 - 1.644854 x 0.3535534.
    EXPECT_NEAR(curves[0].toObject()["lower"].toDouble(), 0.75 - 1.6448536269514722 * std::sqrt(0.125), 1e-9);
    const QJsonArray cov = c["covariance"].toArray();
    EXPECT_NEAR(cov[0].toArray()[0].toDouble(), 0.125, 1e-15);
    // Different cases make up the two curves, so the covariance is expected to be exactly 0, not
    // merely small.
    EXPECT_EQ(cov[0].toArray()[1].toDouble(-1), 0.0);
    EXPECT_EQ(cov[1].toArray()[0].toDouble(-1), 0.0);
    EXPECT_NEAR(cov[1].toArray()[1].toDouble(), 0.25, 1e-15);
    const QJsonObject p = c["pairs"].toArray()[0].toObject();
    EXPECT_EQ(p["first"].toString(), "North");
    EXPECT_NEAR(p["difference"].toDouble(), 0.25, 1e-15);
    EXPECT_NEAR(p["seDifference"].toDouble(), std::sqrt(0.375), 1e-15);
    // Again the limit of a difference is not cut: 0.25 + 1.6449 x 0.6124 = 1.257.
    EXPECT_NEAR(p["upper"].toDouble(), 0.25 + 1.6448536269514722 * std::sqrt(0.375), 1e-9);
    EXPECT_NEAR(p["z"].toDouble(), 0.408248290463863, 1e-12);
    EXPECT_NEAR(p["p"].toDouble(), 0.6830913983096086, 1e-9);
    // By inverse variances, the weights are 8 and 4, the mean area is (8 x 0.75 + 4 x 0.5) / 12 =
    // 2/3, and the sum is 8 x (1/12)^2 + 4 x (1/6)^2 = 1/6, the same as z^2.
    EXPECT_NEAR(c["joint"].toObject()["chiSquare"].toDouble(), 1.0 / 6.0, 1e-12);
}

// A frequency variable counts a case as that many cases: the comparison of
// a file with weights 3 and 2 on two cases equals that of the file with
// those rows written out three and two times.
TEST(BatchCompare, WeightsAreRepeatedCases)
{
    QTemporaryDir dir;
    // The last field is the weight W. It must stay a single digit, because the loop below reads it
    // from the last character alone. The weights sum to 11, the number of rows in the repeated
    // file.
    const char* rows[] = {"0,1,1,North,3", "0,2,3,North,1", "1,3,2,North,1", "1,4,4,North,2",
                          "0,2,2,South,1", "1,3,1,South,1", "0,1,2,South,1", "1,5,3,South,1"};
    QFile weighted(dir.path() + "/weighted.txt"), repeated(dir.path() + "/repeated.txt");
    ASSERT_TRUE(weighted.open(QIODevice::WriteOnly) && repeated.open(QIODevice::WriteOnly));
    weighted.write("Gold,A,B,Site,W\r\n");
    repeated.write("Gold,A,B,Site,W\r\n");
    for (const char* row : rows) {
        weighted.write(QByteArray(row) + "\r\n");
        const int times = QByteArray(row).back() - '0';
        // The weight at the end of the row is replaced by 1, so both files keep the same columns.
        // The repeated file is then run without --freq, where W plays no part.
        for (int t = 0; t < times; ++t) repeated.write(QByteArray(row).chopped(1) + "1\r\n");
    }
    // Closing flushes both files; the separate process started below would otherwise find them
    // incomplete.
    weighted.close();
    repeated.close();
    const QStringList options = {"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--positive", "1",
                                 "--json", "-"};
    const BatchOutcome w = runBatch(QStringLiteral(TORVIK_BATCH),
                                    QStringList{"compare", weighted.fileName(), "--freq", "W"} + options, dir.path());
    const BatchOutcome r =
        runBatch(QStringLiteral(TORVIK_BATCH), QStringList{"compare", repeated.fileName()} + options, dir.path());
    ASSERT_EQ(w.status, 0) << w.err.toStdString();
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonObject cw = QJsonDocument::fromJson(w.out).object()["comparisons"].toArray()[0].toObject();
    QJsonObject cr = QJsonDocument::fromJson(r.out).object()["comparisons"].toArray()[0].toObject();
    // "casesUsed" counts rows of the file, while nNeg and nPos add up the weights, so the two runs
    // differ in the first and agree in the others.
    EXPECT_EQ(cw["casesUsed"].toInt(), 8);  // rows, not weights
    EXPECT_EQ(cr["casesUsed"].toInt(), 11);
    EXPECT_EQ(cw["curves"].toArray()[0].toObject()["nNeg"].toInt(), 6);  // 3 + 1 + 1 + 1
    // These count rows and so may differ between the files (8 against 11). They are removed so
    // that the walk below can demand equality of everything that remains, nNeg and nPos included.
    for (const char* field : {"casesUsed", "casesLeftOut"}) {
        cw.remove(field);
        cr.remove(field);
    }
    // Equal up to the rounding of sums taken in another order.
    const std::function<void(const QJsonValue&, const QJsonValue&, const std::string&)> same =
        [&same](const QJsonValue& a, const QJsonValue& b, const std::string& where) {
            // Walks both values together and builds a path such as "comparison.curves[0].area" for
            // the failure message. Types are compared first, so a null against a number fails
            // here. An ASSERT leaves only the current call, and the callers go on with the other
            // elements.
            ASSERT_EQ(a.type(), b.type()) << where;
            if (a.isDouble()) {
                EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-12) << where;
            } else if (a.isArray()) {
                ASSERT_EQ(a.toArray().size(), b.toArray().size()) << where;
                for (qsizetype i = 0; i < a.toArray().size(); ++i)
                    same(a.toArray()[i], b.toArray()[i], where + "[" + std::to_string(i) + "]");
            } else if (a.isObject()) {
                EXPECT_EQ(a.toObject().keys(), b.toObject().keys()) << where;
                for (const QString& k : a.toObject().keys())
                    same(a.toObject()[k], b.toObject()[k], where + "." + k.toStdString());
            } else {
                EXPECT_EQ(a, b) << where;
            }
        };
    same(cw, cr, "comparison");
}

// Weights whose total passes the largest count are error 143 in both forms,
// as in analyze: not wrapped into negative counts, not cut to 2147483647.
TEST(BatchCompare, FrequencyWeightsBeyondTheCountsAreRefusedNotWrapped)
{
    // Each weight fits the count by itself; only the sums pass it. In group "a" the six rows
    // alternate between the states, so each state there adds up to 3e9, which is beyond 2147483647
    // in the unpaired form as well.
    QByteArray tenBillion = "G,S,T,Grp,W\n";
    for (int i = 0; i < 12; ++i)
        tenBillion += QByteArray::number(i % 2) + "," + QByteArray::number(i) + "," + QByteArray::number(11 - i) +
                      (i < 6 ? ",a" : ",b") + ",1e9\n";
    // Here a single weight is already too large, and the other rows weigh 1, so the refusal cannot
    // depend on many rows adding up.
    QByteArray oneHuge = "G,S,T,Grp,W\n";
    for (int i = 0; i < 8; ++i)
        oneHuge += QByteArray::number(i % 2) + "," + QByteArray::number(i) + "," + QByteArray::number(7 - i) +
                   (i < 4 ? ",a" : ",b") + (i == 0 ? ",3e9\n" : ",1\n");
    // Both forms are run on both files, four runs in all, since the paired and the unpaired
    // comparison each have to refuse the weights.
    const QStringList paired{"--surrogate", "S", "--surrogate", "T"}, unpaired{"--surrogate", "S", "--group", "Grp"};
    QTemporaryDir dir;
    int n = 0;
    for (const QByteArray& file : {tenBillion, oneHuge})
        for (const QStringList& form : {paired, unpaired}) {
            SCOPED_TRACE(form.join(' ').toStdString() + (file == oneHuge ? ", one weight of 3e9" : ", 1e9 each"));
            const QString path = dir.path() + "/w" + QString::number(++n) + ".csv";
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
            f.close();
            const BatchOutcome r = runBatch(QStringLiteral(TORVIK_BATCH),
                                            QStringList{"compare", path, "--gold", "G", "--positive", "1", "--freq",
                                                        "W", "--json", "-"} + form);
            // Status 1 is the program's own error about the data; a mistake on the command line
            // would give 2.
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_NE(r.err.indexOf("error 143"), -1) << r.err.toStdString();
            const QJsonObject j = QJsonDocument::fromJson(r.out).object();
            EXPECT_TRUE(j["comparisons"].toArray().isEmpty()) << r.out.toStdString();
        }
}

// A surrogate with one value in a group that has enough cases of both
// states: error 164 when no group has an area (not 153, "too few cases"),
// warning 205 in the messages when others have one.
TEST(BatchCompare, ASurrogateWithOneValueInAGroupIsSaidSo)
{
    // Each row gives a file, the exit status and the start of the one message expected. The first
    // has two negatives and two positives per group but only the value 5; the second leaves group
    // b with varied values; the third has varied values but a single positive per group, so that
    // the two errors are told apart.
    const struct {
        const char* what;
        QByteArray file;
        int status;
        const char* said;
    } cases[] = {
        {"one value in every group", "G,T,Grp\n0,5,a\n0,5,a\n1,5,a\n1,5,a\n0,5,b\n0,5,b\n1,5,b\n1,5,b\n", 1,
         "The Surrogate has only one value in a group"},
        {"one value in one group", "G,T,Grp\n0,5,a\n0,5,a\n1,5,a\n1,5,a\n0,1,b\n0,6,b\n1,7,b\n1,5,b\n", 0,
         "No ROC area and standard error could be estimated for one or more"},
        {"too few positives everywhere", "G,T,Grp\n0,1,a\n0,2,a\n1,3,a\n0,1,b\n0,2,b\n1,3,b\n", 1,
         "There are too few positive or negative cases"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name serves each pass, so the file is truncated on opening; otherwise the
        // tail of a longer earlier file would remain.
        QFile f(dir.path() + "/data.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        const BatchOutcome r = runBatch(QStringLiteral(TORVIK_BATCH),
                                        {"compare", f.fileName(), "--gold", "G", "--positive", "1", "--surrogate", "T",
                                         "--group", "Grp", "--json", "-"});
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        const QJsonObject j = QJsonDocument::fromJson(r.out).object();
        const QJsonArray messages = j["messages"].toArray();
        ASSERT_EQ(messages.size(), 1) << r.out.toStdString();
        EXPECT_TRUE(messages[0].toString().startsWith(c.said)) << messages[0].toString().toStdString();
        // The run succeeds because group b can be estimated. Group a keeps its place as the first
        // curve with a null area, so the positions in "curves" still match the groups.
        if (c.status == 0) {
            const QJsonArray curves = j["comparisons"].toArray()[0].toObject()["curves"].toArray();
            EXPECT_TRUE(curves[0].toObject()["area"].isNull());
            // Negatives 1 and 6, positives 7 and 5: 3 of the 4 pairs ordered.
            EXPECT_DOUBLE_EQ(curves[1].toObject()["area"].toDouble(), 0.75);
        }
    }
    // Many values that the binormal merging leaves in one category are not one value.
    const BatchOutcome merged = runBatch(QStringLiteral(TORVIK_BATCH),
                                         {"compare", DATA, "--gold", "Gold",
                                          "--surrogate", "A", "--group", "Site", "--model", "binormal"});
    // Only the absence of this one message is checked; the exit status is left open, as these few
    // cases may be refused under the binormal model for another reason.
    EXPECT_EQ(merged.err.indexOf("only one value"), -1) << merged.err.toStdString();
}

TEST(BatchCompare, OutWritesTheReportAndTheGraph)
{
    QTemporaryDir out;
    // No "-" is passed, so the JSON stays empty and the written files are what is examined.
    // Without --group or --select all 8 cases of both sites count as used.
    const Outcome o = compare({"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--out", out.path()});
    ASSERT_EQ(o.run.status, 0) << o.run.err.toStdString();
    QFile text(out.path() + "/comparison.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray report = text.readAll();
    EXPECT_TRUE(report.contains("COMPARISON OF ROC AREAS\r\n"));
    EXPECT_TRUE(report.contains("    Cases used = 8   Cases left out = 0\r\n"));
    EXPECT_TRUE(QFile::exists(out.path() + "/ROC.bmp"));
}

// Unpaired under the binormal model, on the troponin study's three clinics:
// each clinic's area and standard error are those of the analysis of the
// same groups, and the tests follow from them by hand (z from the sum of the
// variances; the homogeneity chi-square inverse-variance weighted).
TEST(BatchCompare, UnpairedBinormalUsesEachGroupsFit)
{
    const QString troponin = QStringLiteral(TORVIK_SAMPLE_DATA "/troponin_example.csv");
    // The same options go to analyze and to compare, so any difference between the two results
    // comes from the command and not from the settings.
    const QStringList common = {"--gold", "Infarct", "--surrogate", "Troponin", "--group", "Site",
                                "--model", "binormal", "--positive", "1", "--json", "-"};
    QTemporaryDir one, two;
    const BatchOutcome a = runBatch(QStringLiteral(TORVIK_BATCH), QStringList{"analyze", troponin} + common, one.path());
    const BatchOutcome c = runBatch(QStringLiteral(TORVIK_BATCH), QStringList{"compare", troponin} + common, two.path());
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    ASSERT_EQ(c.status, 0) << c.err.toStdString();
    const QJsonArray groups = QJsonDocument::fromJson(a.out).object()["groups"].toArray();
    const QJsonObject cmp = QJsonDocument::fromJson(c.out).object()["comparisons"].toArray()[0].toObject();
    const QJsonArray curves = cmp["curves"].toArray();
    ASSERT_EQ(curves.size(), 3);
    ASSERT_EQ(groups.size(), 3);
    std::vector<double> area, se;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject fit = groups[i].toObject()["fit"].toObject();
        // The fit must have status 0 before its area and standard error serve as the reference
        // values below.
        ASSERT_EQ(fit["status"].toInt(), 0) << i;
        const QJsonObject curve = curves[i].toObject();
        // Curves and groups are matched by position, so this also checks that compare keeps the
        // order in which analyze lists the clinics.
        EXPECT_EQ(curve["name"].toString(), groups[i].toObject()["value"].toString());
        EXPECT_NEAR(curve["area"].toDouble(), fit["area"].toDouble(), 1e-12) << i;
        EXPECT_NEAR(curve["seArea"].toDouble(), fit["seArea"].toDouble(), 1e-12) << i;
        area.push_back(fit["area"].toDouble());
        se.push_back(fit["seArea"].toDouble());
    }
    const QJsonArray pairs = cmp["pairs"].toArray();
    // The order in which "pairs" is expected. It matters for the sign as well: z is the first area
    // minus the second.
    const int order[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int k = 0; k < 3; ++k) {
        const int i = order[k][0], j = order[k][1];
        const double z = (area[i] - area[j]) / std::sqrt(se[i] * se[i] + se[j] * se[j]);
        EXPECT_NEAR(pairs[k].toObject()["z"].toDouble(), z, 1e-9) << k;
        // The two-sided normal P written with erfc; for z = 1 it is erfc(0.7071) = 0.3173.
        EXPECT_NEAR(pairs[k].toObject()["p"].toDouble(), std::erfc(std::fabs(z) / std::sqrt(2.0)), 1e-9) << k;
    }
    // First the sums for the mean area weighted by 1/SE^2, then the weighted squared distances
    // from that mean. Each standard error must be above 0 for this. Three clinics leave two
    // degrees of freedom.
    double sw = 0, swa = 0;
    for (int i = 0; i < 3; ++i) {
        sw += 1 / (se[i] * se[i]);
        swa += area[i] / (se[i] * se[i]);
    }
    double chi = 0;
    for (int i = 0; i < 3; ++i) chi += (area[i] - swa / sw) * (area[i] - swa / sw) / (se[i] * se[i]);
    const QJsonObject joint = cmp["joint"].toObject();
    EXPECT_NEAR(joint["chiSquare"].toDouble(), chi, 1e-9);
    EXPECT_EQ(joint["df"].toInt(), 2);
    EXPECT_NEAR(joint["p"].toDouble(), std::exp(-chi / 2), 1e-9);  // chi-square with 2 df
}

TEST(BatchCompare, TheGraphIsWrittenInTheFormAsked)
{
    for (const char* form : {"png", "svg", "pdf"}) {
        QTemporaryDir out;
        const Outcome o = compare(
            {"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--out", out.path(), "--graph-format", form});
        ASSERT_EQ(o.run.status, 0) << form << ": " << o.run.err.toStdString();
        QFile graph(out.path() + "/ROC." + form);
        ASSERT_TRUE(graph.open(QIODevice::ReadOnly)) << form;
        // Eight bytes are enough, as the longest signature tested has five. The file is opened
        // without text translation, so the bytes are those on disk.
        const QByteArray head = graph.read(8);
        // Each form by its own opening bytes.
        if (QByteArray(form) == "png") EXPECT_TRUE(head.startsWith("\x89PNG"));
        if (QByteArray(form) == "svg") EXPECT_TRUE(head.startsWith("<?xml") || head.startsWith("<svg"));
        if (QByteArray(form) == "pdf") EXPECT_TRUE(head.startsWith("%PDF-"));
        // The form asked for replaces the default bitmap and does not come in addition to it.
        EXPECT_FALSE(QFile::exists(out.path() + "/ROC.bmp")) << form;
    }
}

// Refusals: the usage (status 2) for what the command line gets wrong, the
// program's error (status 1, its text among the messages) for what the
// data do.
TEST(BatchCompare, UsageErrorsAndTheProgramsErrors)
{
    // Each row holds one mistake and a part of the message it must bring. The binormal model is
    // refused here with two surrogates, while the unpaired form with --group takes it. The unknown
    // name Nope counts as wrong usage too, although the file's variables must be known to find it.
    const struct {
        QStringList arguments;
        const char* says;
    } usage[] = {
        {{"--gold", "Gold", "--surrogate", "A"}, "one surrogate is compared across the groups of --group"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "A"}, "a surrogate is named twice"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "Gold"}, "a surrogate cannot be the gold standard"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--model", "binormal"}, "--model binormal"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "Nope"}, "the file has no variable Nope"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--prior", "0.5"}, "--prior is not an option"},
        {{"--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--accuracy"}, "--accuracy is not an option"},
    };
    for (const auto& u : usage) {
        const Outcome o = compare(u.arguments);
        EXPECT_EQ(o.run.status, 2) << u.says;
        EXPECT_TRUE(o.run.err.contains(u.says)) << o.run.err.toStdString();
        EXPECT_TRUE(o.run.err.contains("usage: torvik-batch compare")) << u.says;
    }
    // Every case misses D: error 152.
    const Outcome none = compare({"--gold", "Gold", "--surrogate", "A", "--surrogate", "D", "--json", "-"});
    // D is a variable of the file, otherwise this would be a usage error like Nope. The JSON
    // document is still written on such a failure: it carries the error's text in "messages" and
    // no comparisons.
    EXPECT_EQ(none.run.status, 1);
    EXPECT_TRUE(none.run.err.contains("error 152")) << none.run.err.toStdString();
    const QJsonArray messages = none.json["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].toString().startsWith("There are no useable cases for this comparison."));
    EXPECT_TRUE(none.json["comparisons"].toArray().isEmpty());
}

}  // namespace
