// The plain CSV of torvik-batch convert --plain, read by the programs it is
// for: pandas' read_csv and R's read.csv with their defaults must find the
// numeric variables numeric, the same doubles bit for bit and the same
// missing values as inspect --values gives for the input.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/batch_run.h"

namespace {

const char* const PYTHON = "/usr/bin/python3";  // Debian's, with python3-pandas
const char* const RSCRIPT = "/usr/bin/Rscript";

// Each column of the data frame read from argv[1] as one line: its name,
// "numeric" or "text", then its values (repr of the double; \N missing),
// separated by tabs. argv[2], when given, is read_csv's float_precision.
const char* const PANDAS_COLUMNS = R"(
import sys, pandas as pd
options = {"float_precision": sys.argv[2]} if len(sys.argv) > 2 else {}
d = pd.read_csv(sys.argv[1], **options)
for name in d.columns:
    x = d[name]
    numeric = x.dtype.kind in "iuf"
    values = ["\\N" if pd.isna(v) else (repr(float(v)) if numeric else str(v)) for v in x]
    sys.stdout.write("\t".join([str(name), "numeric" if numeric else "text"] + values) + "\n")
)";

// The same from R; %.17g gives every double exactly.
const char* const R_COLUMNS = R"(
d <- read.csv(commandArgs(TRUE)[1])
for (name in names(d)) {
    x <- d[[name]]
    numeric <- is.numeric(x)
    v <- if (numeric) sprintf("%.17g", x) else as.character(x)
    v[is.na(x)] <- "\\N"
    cat(paste(c(name, if (numeric) "numeric" else "text", v), collapse = "\t"), "\n", sep = "")
}
)";

struct Column {
    std::string name, kind;
    std::vector<std::string> values;
};

std::vector<std::string> split(const std::string& line, char at)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = line.find(at, from);
        parts.push_back(line.substr(from, to - from));
        if (to == std::string::npos) return parts;
        from = to + 1;
    }
}

// The columns a reader printed; empty (and a failure) when it did not run.
std::vector<Column> readWith(const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    std::vector<Column> columns;
    for (const std::string& line : split(p.readAllStandardOutput().toStdString(), '\n')) {
        if (line.empty()) continue;
        std::vector<std::string> parts = split(line, '\t');
        if (parts.size() < 2) continue;
        columns.push_back({parts[0], parts[1], std::vector<std::string>(parts.begin() + 2, parts.end())});
    }
    return columns;
}

bool pandasInstalled()
{
    QProcess p;
    p.start(PYTHON, {"-c", "import pandas"});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool rInstalled() { return QFile::exists(RSCRIPT); }

class PlainCsvReaders : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const std::string& bytes) const
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // The input's variables and values as inspect --values gives them.
    static QJsonObject inspect(const QString& input)
    {
        const BatchOutcome r = runBatch(TORVIK_BATCH, {"inspect", input, "--values"});
        EXPECT_EQ(r.status, 0) << r.err.constData();
        return QJsonDocument::fromJson(r.out).object();
    }

    // The plain CSV of `input` with LF and with CR LF.
    QStringList convertBoth(const QString& input) const
    {
        QStringList outputs;
        for (const bool crlf : {false, true}) {
            const QString out = at(QFileInfo(input).baseName() + (crlf ? "_crlf.csv" : "_lf.csv"));
            QStringList arguments{"convert", input, out, "--plain"};
            if (crlf) arguments << "--crlf";
            const BatchOutcome r = runBatch(TORVIK_BATCH, arguments);
            EXPECT_EQ(r.status, 0) << r.err.constData();
            outputs << out;
        }
        return outputs;
    }

    // The hand-made input: quotes, commas, UTF-8, blanks, missing values,
    // -0, 1e-300, the least subnormal, 0.1, thirds, integers, 1e20, and
    // whole numbers beyond 64 bits.
    QString edgeCases() const
    {
        write("edges.csv",
              "id,score,big,tiny,name,note\n"
              "1,0.1,1e20,1e-300,\"a,b\",x\n"
              "2,.,123456789012345678901,5e-324,Z\xc3\xbcrich,\n"
              "3,-0,-2.5,0.3333333333333333,M,'say\"hi'\n"
              "4,34,9223372036854775808,0.6666666666666666,\"\",\xe6\x9d\xb1\xe4\xba\xac\n");
        return at("edges.csv");
    }

    // A single variable, whose missing value or blank text must not make
    // an empty line.
    QString oneNumber() const
    {
        write("one_number.csv", "Dose\n1\n.\n2\n");
        return at("one_number.csv");
    }
    QString oneText() const
    {
        write("one_text.csv", "Code\nx\n\"\"\ny\n");
        return at("one_text.csv");
    }

    // 400 cases of doubles of every magnitude with 17 significant digits,
    // written by printf, a few missing; whole numbers with missing ones.
    QString randomNumbers() const
    {
        std::mt19937_64 random(2028);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-300, 34), whole(-100000, 100000), missing(0, 9);
        std::string text = "u,w,k\n";
        char field[64];
        for (int c = 0; c < 400; ++c) {
            std::snprintf(field, sizeof field, "%.17g,", unit(random));
            text += field;
            if (missing(random) == 0)
                text += ".,";
            else {
                std::snprintf(field, sizeof field, "%.17g,", unit(random) * std::pow(10.0, exponent(random)));
                text += field;
            }
            text += missing(random) == 0 ? std::string(".") : std::to_string(whole(random));
            text += "\n";
        }
        write("random.csv", text);
        return at("random.csv");
    }
};

// What a reader found against what inspect gives: a numeric variable is a
// numeric column with the same doubles and missing values; a character
// variable a text column with the same values, a blank one missing where
// the reader takes an empty field for missing (pandas) or empty (R).
void expectSameAsInspect(const QJsonObject& inspected, const std::vector<Column>& columns, const std::string& who)
{
    SCOPED_TRACE(who);
    const QJsonArray variables = inspected["variables"].toArray();
    const QJsonArray rows = inspected["values"].toArray();
    ASSERT_GT(variables.size(), 0);
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(variables.size()));
    for (int v = 0; v < variables.size(); ++v) {
        const QJsonObject variable = variables[v].toObject();
        const Column& column = columns[static_cast<std::size_t>(v)];
        const bool numeric = variable["type"].toString() == "N";
        EXPECT_EQ(column.name, variable["name"].toString().toStdString());
        EXPECT_EQ(column.kind, numeric ? "numeric" : "text") << column.name;
        ASSERT_EQ(column.values.size(), static_cast<std::size_t>(rows.size())) << column.name;
        for (int c = 0; c < rows.size(); ++c) {
            const QJsonValue expected = rows[c].toArray()[v];
            const std::string& got = column.values[static_cast<std::size_t>(c)];
            if (numeric && expected.isNull()) {
                EXPECT_EQ(got, "\\N") << column.name << " case " << c + 1;
            } else if (numeric) {
                // Exact: the double the text gives equals the stored one.
                EXPECT_EQ(std::strtod(got.c_str(), nullptr), expected.toDouble())
                    << column.name << " case " << c + 1 << ": " << got;
            } else {
                const std::string text = expected.toString().toStdString();
                if (text.empty())
                    EXPECT_TRUE(got.empty() || got == "\\N") << column.name << " case " << c + 1 << ": " << got;
                else
                    EXPECT_EQ(got, text) << column.name << " case " << c + 1;
            }
        }
    }
}

TEST_F(PlainCsvReaders, PandasReadsWhatInspectGives)
{
    if (!pandasInstalled()) GTEST_SKIP() << "no pandas for " << PYTHON << " (Debian python3-pandas)";
    for (const QString& input : {edgeCases(), oneNumber(), oneText()}) {
        const QJsonObject inspected = inspect(input);
        for (const QString& plain : convertBoth(input))
            expectSameAsInspect(inspected, readWith(PYTHON, {"-c", PANDAS_COLUMNS, plain}),
                                "pandas, " + plain.toStdString());
    }

    // pandas' default converter misses the last bit of about one in four
    // numbers with 16 or 17 significant digits; its exact one reads every
    // number of the file as it was stored.
    const QString random = randomNumbers();
    const QJsonObject numbers = inspect(random);
    for (const QString& plain : convertBoth(random))
        expectSameAsInspect(numbers, readWith(PYTHON, {"-c", PANDAS_COLUMNS, plain, "round_trip"}),
                            "pandas round_trip, " + plain.toStdString());
}

TEST_F(PlainCsvReaders, RReadsWhatInspectGives)
{
    if (!rInstalled()) GTEST_SKIP() << "no " << RSCRIPT << " (Debian r-base-core)";
    // R skips a line of "" too, so one blank text of a single variable is lost to it.
    for (const QString& input : {edgeCases(), randomNumbers(), oneNumber()}) {
        const QJsonObject inspected = inspect(input);
        for (const QString& plain : convertBoth(input))
            expectSameAsInspect(inspected, readWith(RSCRIPT, {"-e", R_COLUMNS, plain}),
                                "R, " + plain.toStdString());
    }
}

}  // namespace
