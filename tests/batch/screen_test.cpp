// torvik-batch screen run as a separate process on screen.csv beside this
// file (not among the corpus's inputs of tests/files): ten cases,
// five negative and five positive, and markers worked out by hand. Over
// all cases (positive value 1, high values positive) A's positives 5, 6, 7,
// 3, 8 beat the negatives 1, 2, 3, 4, 2 in 23.5 of 25 pairs (0.94); B's
// 3, 7, 4, 9, 2 against 5, 6, 1, 2, 8 in 14.5 (0.58); W (the weights) ties
// in half (0.5); E over its seven cases with a value beats in 10 of 12
// (0.8333); F is 10 - A (0.06); C is constant; D has one positive case
// with a value (area 1, no standard error); Site and Label are characters.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "../support/batch_run.h"

namespace {

const QString DATA = QStringLiteral(TORVIK_SCREEN_FILE);

BatchOutcome batch(const QStringList& arguments, const QString& folder = {})
{
    QTemporaryDir fresh;
    return runBatch(QStringLiteral(TORVIK_BATCH), arguments, folder.isEmpty() ? fresh.path() : folder);
}

QJsonObject screenJson(const QStringList& options, BatchOutcome* run = nullptr)
{
    const BatchOutcome o = batch(QStringList{"screen", DATA, "--json", "-"} + options);
    if (run) *run = o;
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    return QJsonDocument::fromJson(o.out).object();
}

std::map<QString, QJsonObject> byName(const QJsonObject& j)
{
    std::map<QString, QJsonObject> m;
    for (const QJsonValue v : j["markers"].toArray()) m[v.toObject()["name"].toString()] = v.toObject();
    return m;
}

QStringList names(const QJsonObject& j)
{
    QStringList n;
    for (const QJsonValue v : j["markers"].toArray()) n << v.toObject()["name"].toString();
    return n;
}

TEST(BatchScreen, EveryNumericVariableRankedWithItsFigures)
{
    const QJsonObject j = screenJson({"--gold", "Gold", "--positive", "1"});
    EXPECT_EQ(j["gold"].toString(), "Gold");
    EXPECT_EQ(j["positive"].toString(), "1.0");
    EXPECT_EQ(j["confidence"].toInt(), 95);
    EXPECT_EQ(j["direction"].toString(), "high");
    EXPECT_TRUE(j["messages"].toArray().isEmpty());
    // By area, largest first; C has none and comes last.
    EXPECT_EQ(names(j), (QStringList{"D", "A", "E", "B", "W", "F", "C"}));
    const auto m = byName(j);
    const struct {
        const char* name;
        double area;
        int nNeg, nPos;
    } expected[] = {{"A", 0.94, 5, 5}, {"B", 0.58, 5, 5}, {"W", 0.5, 5, 5}, {"E", 10.0 / 12.0, 3, 4},
                    {"F", 0.06, 5, 5}, {"D", 1.0, 4, 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const QJsonObject& o = m.at(e.name);
        EXPECT_NEAR(o["area"].toDouble(), e.area, 1e-15);
        EXPECT_EQ(o["nNeg"].toInt(), e.nNeg);
        EXPECT_EQ(o["nPos"].toInt(), e.nPos);
        EXPECT_EQ(o["direction"].toString(), "high");
    }
    EXPECT_TRUE(m.at("C")["area"].isNull());
    EXPECT_EQ(m.at("C")["note"].toString(), "a single value: no ROC");
    EXPECT_TRUE(m.at("D")["seArea"].isNull());
    EXPECT_TRUE(m.at("D")["p"].isNull());
    EXPECT_TRUE(m.at("D")["q"].isNull());
    EXPECT_EQ(m.at("D")["note"].toString(), "one positive case: no standard error");
    EXPECT_TRUE(m.at("A")["note"].isNull());
    // A and its mirror F share the two-sided p; five markers are tested, so
    // Holm's first step is 5p and Benjamini-Hochberg's tie of the two
    // smallest gives 5p / 2 to both.
    const double p = m.at("A")["p"].toDouble();
    EXPECT_NEAR(m.at("F")["p"].toDouble(), p, 1e-20);
    EXPECT_NEAR(m.at("A")["pHolm"].toDouble(), 5 * p, 1e-20);
    EXPECT_NEAR(m.at("F")["pHolm"].toDouble(), 5 * p, 1e-20);
    EXPECT_NEAR(m.at("A")["q"].toDouble(), 2.5 * p, 1e-20);
    EXPECT_NEAR(m.at("A")["z"].toDouble(), (0.94 - 0.5) / m.at("A")["seArea"].toDouble(), 1e-12);
    EXPECT_NEAR(p / std::erfc(m.at("A")["z"].toDouble() / std::sqrt(2.0)), 1.0, 1e-8);
    // W is tested here: only --freq makes it a weight.
    EXPECT_DOUBLE_EQ(m.at("W")["p"].toDouble(), 1.0);
}

// Each marker's figures are those of analyze of that marker alone, which
// leaves out the cases where it is missing.
TEST(BatchScreen, EachMarkerEqualsAnalyzeOfItAlone)
{
    const QStringList runs[] = {{"--positive", "1", "--freq", "W", "--select", "Site = x", "--confidence", "90"},
                                {"--positive", "1", "--low-positive"},
                                {"--positive", "0", "--select", "B > 1", "--or", "Site = y"}};
    for (const QStringList& options : runs) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const auto screened = byName(screenJson(QStringList{"--gold", "Gold"} + options));
        for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
            SCOPED_TRACE(name);
            if (options.contains("B > 1") && name == std::string("B")) continue;  // a selection variable
            const BatchOutcome a = batch(QStringList{"analyze", DATA, "--gold", "Gold", "--surrogate", name, "--model",
                                                     "nonparametric", "--json", "-"} +
                                         options);
            ASSERT_EQ(a.status, 0) << a.err.toStdString();
            const QJsonObject group = QJsonDocument::fromJson(a.out).object()["groups"].toArray()[0].toObject();
            const QJsonObject fit = group["fit"].toObject(), limits = group["confidence"].toObject();
            const QJsonObject& s = screened.at(name);
            EXPECT_EQ(s["nNeg"].toInt(), group["NNeg"].toInt());
            EXPECT_EQ(s["nPos"].toInt(), group["NPos"].toInt());
            const std::pair<const char*, QJsonValue> figures[] = {{"area", fit["area"]},
                                                                  {"seArea", fit["seArea"]},
                                                                  {"lower", limits["lower"]},
                                                                  {"upper", limits["upper"]}};
            for (const auto& [field, theirs] : figures) {
                SCOPED_TRACE(field);
                EXPECT_EQ(s[field].isNull(), theirs.isNull());
                if (!theirs.isNull()) {
                    EXPECT_NEAR(s[field].toDouble(), theirs.toDouble(), 1e-12);
                }
            }
        }
    }
}

TEST(BatchScreen, EitherDirectionChoosesEachMarkersOwn)
{
    const QJsonObject j = screenJson({"--gold", "Gold", "--positive", "1", "--either-direction"});
    EXPECT_EQ(j["direction"].toString(), "either");
    const auto m = byName(j);
    EXPECT_EQ(m.at("F")["direction"].toString(), "low");
    EXPECT_NEAR(m.at("F")["area"].toDouble(), 0.94, 1e-15);
    EXPECT_EQ(m.at("A")["direction"].toString(), "high");
    EXPECT_NEAR(m.at("F")["lower"].toDouble(), m.at("A")["lower"].toDouble(), 1e-15);
    // The report says the choice was made from the data.
    const BatchOutcome text = batch({"screen", DATA, "--gold", "Gold", "--positive", "1", "--either-direction"});
    ASSERT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("was chosen from\r\n    these data as the one that gives the larger area"));
}

TEST(BatchScreen, ChosenAndExcludedMarkers)
{
    // Not W, A, nor the selection variable E. Over E's seven cases, weighted:
    // B's positives 3, 4, 9 (twice), 2 over the negatives 6, 1 (twice), 8 beat
    // 2, 2, 4 and 2 of the 4 (0.7); F's 5, 3, 7 (twice), 2 over 8, 7 (twice),
    // 8 tie twice with half of 2 of 4 (0.1).
    const QJsonObject chosen = screenJson({"--gold", "Gold", "--positive", "1", "--freq", "W", "--select", "E > 0",
                                           "--exclude", "A"});
    EXPECT_EQ(names(chosen), (QStringList{"D", "B", "F", "C"}));
    EXPECT_NEAR(byName(chosen).at("B")["area"].toDouble(), 0.7, 1e-15);
    EXPECT_NEAR(byName(chosen).at("F")["area"].toDouble(), 0.1, 1e-15);
    EXPECT_EQ(names(screenJson({"--gold", "Gold", "--surrogate", "B", "--surrogate", "W", "--exclude", "W"})),
              (QStringList{"B"}));
}

// The report, the CSV and the JSON are the same table; the outputs go where
// they are asked for, and without one the report goes to standard output.
TEST(BatchScreen, ReportCsvAndJsonFiles)
{
    QTemporaryDir dir;
    const BatchOutcome o = batch({"screen", DATA, "--gold", "Gold", "--positive", "1", "--select", "Site = x",
                                  "--out", dir.path() + "/out", "--csv", dir.path() + "/screen.csv", "--json",
                                  dir.path() + "/screen.json"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.isEmpty());
    QFile report(dir.path() + "/out/screening.txt"), csv(dir.path() + "/screen.csv"), json(dir.path() + "/screen.json");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly) && csv.open(QIODevice::ReadOnly) && json.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().split('\n');
    EXPECT_EQ(lines[1], "                             SCREENING OF SURROGATES\r");
    EXPECT_EQ(lines[3], "                    Gold Standard = Gold, positive value 1.0\r");
    EXPECT_EQ(lines[4], "                              Selected by Site = x\r");
    EXPECT_EQ(lines[6], "    Cases used = 6   Surrogates screened = 7   Tested = 3\r");
    EXPECT_EQ(lines[11], "  Rank Surrogate       Area    S.E.  95% Conf. Limits   Neg.   Pos.  Dir.\r");
    EXPECT_EQ(lines[12], "     1 A             1.0000  0.0000                 .      3      3  high\r");
    for (const QByteArray& line : lines) EXPECT_LE(line.size(), 81);

    const QJsonArray markers = QJsonDocument::fromJson(json.readAll()).object()["markers"].toArray();
    const QList<QByteArray> rows = csv.readAll().split('\n');
    EXPECT_EQ(rows[0], "name,nNeg,nPos,area,seArea,lower,upper,direction,z,p,pHolm,q,note\r");
    ASSERT_EQ(rows.size(), markers.size() + 2);  // the header and the empty piece after the last line end
    for (int i = 0; i < markers.size(); ++i) {
        const QJsonObject m = markers[i].toObject();
        const QList<QByteArray> f = rows[i + 1].chopped(1).split(',');
        SCOPED_TRACE(m["name"].toString().toStdString());
        ASSERT_EQ(f.size(), 13);
        EXPECT_EQ(QString(f[0]), m["name"].toString());
        const char* numeric[] = {"nNeg", "nPos", "area", "seArea", "lower", "upper"};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(f[k + 1].isEmpty() ? -1.0 : f[k + 1].toDouble(), m[numeric[k]].toDouble(-1)) << numeric[k];
        EXPECT_EQ(QString(f[7]), m["direction"].toString());
        EXPECT_EQ(f[9].isEmpty() ? -1.0 : f[9].toDouble(), m["p"].toDouble(-1));
        EXPECT_EQ(QString(f[12]), m["note"].toString());
    }

    const BatchOutcome plain = batch({"screen", DATA, "--gold", "Gold"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.out.startsWith("\r\n                             SCREENING OF SURROGATES\r\n"));
}

// Wrong usage is status 2, a fault of the data status 1 with the program's
// error, also in the JSON's messages.
TEST(BatchScreen, UsageAndDataErrors)
{
    const struct {
        QStringList arguments;
        int status;
        const char* said;
    } cases[] = {
        {{"--positive", "1"}, 2, "--gold is needed"},
        {{"--gold", "Gold", "--group", "Site"}, 2, "--group is not an option of screen"},
        {{"--gold", "Gold", "--model", "binormal"}, 2, "--model is not an option of screen"},
        {{"--gold", "Gold", "--accuracy"}, 2, "--accuracy is not an option of screen"},
        {{"--gold", "Nope"}, 2, "the file has no variable Nope"},
        {{"--gold", "Gold", "--exclude", "Nope"}, 2, "the file has no variable Nope"},
        {{"--gold", "Gold", "--surrogate", "Label"}, 2, "the surrogate Label is not numeric"},
        {{"--gold", "Gold", "--surrogate", "Gold"}, 2, "a surrogate cannot be the gold standard"},
        {{"--gold", "Gold", "--positive", "7"}, 2, "--positive names no value of the gold standard"},
        {{"--gold", "Gold", "--either-direction", "--low-positive"}, 2, "--either-direction and --low-positive"},
        {{"--gold", "A"}, 1, "error 214: The Gold Standard cannot take on more than two unique values\n"
                             "(excluding missing data). See Case number 3 for example."},
        {{"--gold", "C"}, 1, "error 203"},
        {{"--gold", "Gold", "--select", "Site = z"}, 1, "error 20: No case exists containing the data value"},
        {{"--gold", "Gold", "--select", "B = x"}, 1, "error 15"},
        {{"--gold", "Gold", "--select", "Site = x", "--and", "Site = y"}, 1, "error 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const BatchOutcome o = batch(QStringList{"screen", DATA} + c.arguments);
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(o.err.contains(c.said)) << o.err.toStdString();
    }
    const BatchOutcome o = batch({"screen", DATA, "--gold", "A", "--json", "-"});
    EXPECT_EQ(o.status, 1);
    const QJsonObject j = QJsonDocument::fromJson(o.out).object();
    EXPECT_TRUE(j["markers"].toArray().isEmpty());
    ASSERT_EQ(j["messages"].toArray().size(), 1);
    EXPECT_TRUE(j["messages"][0].toString().startsWith("The Gold Standard cannot take on more than two"));

    // Nothing is written over the data.
    QTemporaryDir dir;
    const QString copy = dir.path() + "/data.csv";
    ASSERT_TRUE(QFile::copy(DATA, copy));
    const BatchOutcome over = batch({"screen", copy, "--gold", "Gold", "--csv", copy});
    EXPECT_EQ(over.status, 1);
    QFile kept(copy), original(DATA);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original.readAll());
}

}  // namespace
