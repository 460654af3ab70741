/*
 * Turns the command line of an analysis into an AnalyzeOptions and refuses bad values before a
 * dialog or the data file is opened. parseAnalyzeOptions lets Qt's parser split the arguments,
 * then checks and stores option by option; an option that another one depends on is read first.
 * Both error functions print to standard error under the command name held in a file-level pointer
 * and return 2, so a check ends the parse by returning their result. setUsage changes that name
 * and the usage text, and so has to be called before the parse whose errors should carry them.
 */
#include "batch/analyze_options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

#include "state/global_state.h"
#include "reports/save_output.h"
#include "stats/bootstrap.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch analyze FILE --gold NAME --surrogate NAME [--positive VALUE] [--low-positive]\n"
    "         [--model nonparametric|binormal] [--max-iterations N] [--tolerance T] [--max-categories N]\n"
    "         [--group NAME] [--select \"NAME OP VALUE\" [--and|--or \"NAME OP VALUE\"]] [--freq NAME]\n"
    "         [--confidence 90|95|99] [--prior P] [--cost-fp X] [--cost-fn X] [--benefit-tp X] [--benefit-tn X]\n"
    "         [--graphs individual|multiple] [--curve-only] [--delimiter comma|blank|tab|semicolon|none]\n"
    "         [--names|--no-names] [--decimal-comma] [--out DIR [--graph-format bmp|png|svg|pdf]] [--json OUT]\n"
    "         [--print FILE.pdf [--print-items freq,prob,stat,thresh,roc,ci,partial,accuracy]]\n"
    "         [--accuracy] [--partial-area LOW,HIGH [--partial-focus specificity|sensitivity]]\n"
    "         [--bootstrap B] [--seed S]\n"
    "  OP is one of =, >, <, >=, <=, <>\n";
const QString OPERATORS = QStringLiteral("=, >, <, >=, <=, <>");

// "NAME OP VALUE", with or without blanks around OP; the value may be empty
// (a blank value selects the missing values of a numeric variable).
std::optional<Comparison> parseComparison(const QString& text)
{
    // The two-character operators stand first in the alternation: "AGE>=50" then splits into AGE,
    // >= and 50, where a leading > would leave "=50" as the value. The name part stops at a blank
    // or an operator character, so a variable name that contains one cannot be given here. Blanks
    // around the value are dropped, those inside it stay.
    static const QRegularExpression form(QStringLiteral("^\\s*([^\\s=<>]+)\\s*(>=|<=|<>|=|>|<)\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    // "=>", "==" or "><" would leave an operator at the head of the value,
    // which the dialog then refuses as no number or matches as no value.
    // (An empty value is in every text, so it is looked at only when there is one.)
    const QString value = m.captured(3);
    if (!m.hasMatch() || (!value.isEmpty() && QStringLiteral("=<>").contains(value.left(1)))) return std::nullopt;
    const QString op = m.captured(2);
    Comparison c;
    c.name = m.captured(1);
    // The function is two characters wide in either case: "=" is stored as " =", while ">=" stays
    // as it is.
    c.function = op.size() == 1 ? " " + op.toStdString() : op.toStdString();
    c.value = m.captured(3);
    return c;
}

// The number a value reads as, when it is a finite one (and whole, for an integer).
std::optional<double> numberIn(const QString& s, bool integer)
{
    bool ok = false;
    const double x = integer ? s.trimmed().toInt(&ok) : s.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

}  // namespace

QCommandLineOption graphFormatOption()
{
    return QCommandLineOption("graph-format", "bmp, png, svg or pdf: the form of the graph files", "FORMAT");
}

// Looks the value up with a dot put in front, so "png" is compared as ".png". The comparison is
// exact, letter case included, and an empty result tells the caller that the format is unknown.
std::string graphFormatEnding(const QString& value)
{
    const std::string ending = "." + value.toStdString();
    for (const std::string& known : graphEndings())
        if (known == ending) return ending;
    return {};
}

namespace {
const char* usageCommand = "analyze";
const char* usageText = USAGE;
}  // namespace

// Keeps the two pointers and copies nothing, so both strings must outlive every later error
// message; string literals do.
void setUsage(const char* command, const char* usage)
{
    usageCommand = command;
    usageText = usage;
}

// For mistakes in how the options are put together: the message is followed by the whole usage
// text, which optionValueError leaves out.
int analyzeUsageError(const QString& what)
{
    QTextStream err(stderr);
    err << "torvik-batch " << usageCommand << ": " << what << "\n" << usageText;
    return 2;
}

int optionValueError(const QString& what)
{
    QTextStream(stderr) << "torvik-batch " << usageCommand << ": " << what << "\n";
    return 2;
}

namespace {

// --partial-area, --partial-focus, --bootstrap, --seed and --accuracy. A bad value is
// said in one line: these options are not in the usage text, which the
// commands' other outputs have always shown as it stands.
int parsePartialOptions(const QCommandLineParser& parser, AnalyzeOptions& o)
{
    // The options are looked up by name because their objects are local to parseAnalyzeOptions. A
    // name changed there must be changed here as well.
    o.accuracy = parser.isSet("accuracy");
    if (parser.isSet("partial-area")) {
        const QString value = parser.value("partial-area");
        // split keeps empty pieces, so "0.1," has two ends and fails on the second, which is no
        // number, while "0.1" fails for having one end. "0,0.2" gives the pair (0, 0.2); "0.2,0.2"
        // is refused because LOW must lie below HIGH.
        const QStringList ends = value.split(',');
        const std::optional<double> low = ends.size() == 2 ? numberIn(ends[0], false) : std::nullopt;
        const std::optional<double> high = ends.size() == 2 ? numberIn(ends[1], false) : std::nullopt;
        if (!low || !high || !(0.0 <= *low && *low < *high && *high <= 1.0))
            return optionValueError("--partial-area takes LOW,HIGH with 0 <= LOW < HIGH <= 1, not \"" + value + "\"");
        o.partialArea = std::make_pair(*low, *high);
    }
    if (parser.isSet("partial-focus")) {
        const QString focus = parser.value("partial-focus");
        if (focus != "specificity" && focus != "sensitivity")
            return optionValueError("--partial-focus takes specificity or sensitivity, not \"" + focus + "\"");
        // Relies on --partial-area having been read above. Without --partial-focus the default of
        // partialSensitivity stands.
        if (!o.partialArea) return optionValueError("--partial-focus needs --partial-area");
        o.partialSensitivity = focus == "sensitivity";
    }
    if (parser.isSet("bootstrap")) {
        const QString value = parser.value("bootstrap");
        bool ok = false;
        const int b = value.trimmed().toInt(&ok);
        if (!ok || b < MIN_BOOTSTRAP_REPLICATES || b > MAX_BOOTSTRAP_REPLICATES)
            return optionValueError(QString("--bootstrap takes an integer from %1 to %2, not \"%3\"")
                                        .arg(MIN_BOOTSTRAP_REPLICATES)
                                        .arg(MAX_BOOTSTRAP_REPLICATES)
                                        .arg(value));
        o.bootstrap = b;
    }
    if (parser.isSet("seed")) {
        const QString value = parser.value("seed");
        bool ok = false;
        // Read as 64 bits so that 4294967296 is seen as too large instead of wrapping to 0; the
        // range test makes the later cast to 32 bits lossless. A leading minus is refused
        // explicitly, whatever the conversion makes of it.
        const qulonglong seed = value.trimmed().toULongLong(&ok);
        if (!ok || seed > 4294967295ULL || value.trimmed().startsWith('-'))
            return optionValueError("--seed takes an integer from 0 to 4294967295, not \"" + value + "\"");
        // The seed is read last of these options, since whether it has a use depends on the three
        // stored above.
        if (!o.partialArea && !o.bootstrap && !o.accuracy)
            return optionValueError("--seed needs --partial-area or --bootstrap");
        // The Settings sheet's seed of the accuracy at cut-offs is a field of whole numbers up to the largest int.
        if (o.accuracy && seed > 2147483647ULL)
            return optionValueError("--seed with --accuracy takes an integer from 0 to 2147483647, not \"" + value + "\"");
        o.seed = static_cast<std::uint32_t>(seed);
    }
    return 0;
}

}  // namespace

// The empty string for an unknown name doubles as the validity test of --delimiter in
// parseAnalyzeOptions, so each name accepted there needs a text here.
std::string structureRadio(const QString& name)
{
    if (name == "comma") return "Commas";
    if (name == "blank") return "Spaces";
    if (name == "tab") return "Tabs";
    if (name == "semicolon") return "Semicolons";
    if (name == "none") return "None (Only 1 variable)";
    return {};
}

// Returns 0 when the options are complete, else 2 with the message already printed. The fields are
// filled while checking goes on, so after a nonzero status o may be half filled and should not be
// used.
int parseAnalyzeOptions(const QStringList& arguments, AnalyzeOptions& o)
{
    QCommandLineParser parser;
    // Makes "-gold X" mean the same as "--gold X"; by default Qt would read it as the short
    // options g, o, l and d.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // A number option with the limits the Settings sheet holds its field to.
    struct Valued {
        const char* name;
        // Receives the text as typed, not the number it was checked as, and stays empty when the
        // option is not given.
        std::optional<QString>* target;
        bool integer;
        // Both limits are themselves allowed values.
        double low, high;
        const char* range;
    };
    // andOpt and orOpt cannot be called plainly "and" and "or", which are operator words in C++.
    const QCommandLineOption gold("gold", "gold standard", "NAME"), surrogate("surrogate", "surrogate", "NAME"),
        positive("positive", "positive gold-standard value", "VALUE"), lowPositive("low-positive", "low values positive"),
        model("model", "nonparametric or binormal", "MODEL"), group("group", "grouping variable", "NAME"),
        select("select", "first comparison", "NAME OP VALUE"), andOpt("and", "second comparison, AND", "NAME OP VALUE"),
        orOpt("or", "second comparison, OR", "NAME OP VALUE"), freq("freq", "frequency variable", "NAME"),
        graphs("graphs", "individual or multiple", "KIND"), curveOnly("curve-only", "ROC curve only"),
        delimiter("delimiter", "comma, blank, tab, semicolon or none", "NAME"), names("names", "names row"),
        decimalComma("decimal-comma", "numbers written 2,5"),
        noNames("no-names", "no names row"), out("out", "folder for the reports and graphs", "DIR"),
        json("json", "write the JSON to OUT (- for standard output)", "OUT"),
        print("print", "print the reports and graphs into a PDF file", "FILE.pdf"),
        printItems("print-items", "what to print: freq,prob,stat,thresh,roc,ci", "LIST"),
        graphFormat = graphFormatOption(),
        partialArea("partial-area", "the partial area over a range", "LOW,HIGH"),
        partialFocus("partial-focus", "specificity or sensitivity: the range's focus", "FOCUS"),
        bootstrap("bootstrap", "bootstrap replicates", "B"), seed("seed", "seed of the bootstrap", "S"),
        accuracy("accuracy", "accuracy at cut-offs");
    // The descriptions can stay blank: errors print the usage text above and not the parser's own
    // help.
    const QCommandLineOption maxIterations("max-iterations", "", "N"), tolerance("tolerance", "", "T"),
        maxCategories("max-categories", "", "N"), confidence("confidence", "", "LEVEL"), prior("prior", "", "P"),
        costFp("cost-fp", "", "X"), costFn("cost-fn", "", "X"), benefitTp("benefit-tp", "", "X"),
        benefitTn("benefit-tn", "", "X");
    parser.addOptions({gold, surrogate, positive, lowPositive, model, group, select, andOpt, orOpt, freq, graphs,
                       curveOnly, delimiter, names, noNames, decimalComma, out, json, maxIterations, tolerance, maxCategories,
                       confidence, prior, costFp, costFn, benefitTp, benefitTn, print, printItems, graphFormat,
                       partialArea, partialFocus, bootstrap, seed, accuracy});
    parser.addPositionalArgument("FILE", "the data file");
    // parse takes the first element for the program's name and skips it, so a word is put in
    // front; without it the first real argument would be lost. Unlike process, it reports an
    // unknown option by returning false and leaves the exit to the caller.
    if (!parser.parse(QStringList{"analyze"} + arguments)) return analyzeUsageError(parser.errorText());

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return analyzeUsageError(files.isEmpty() ? "no FILE given" : "more than one FILE given");
    o.fileAsGiven = files.first();
    // Made absolute so that the path still holds if the current folder changes later; fileAsGiven
    // keeps the user's own spelling.
    o.file = QFileInfo(files.first()).absoluteFilePath();
    if (!parser.isSet(gold) || !parser.isSet(surrogate)) return analyzeUsageError("--gold and --surrogate are both needed");
    o.gold = parser.value(gold);
    o.surrogate = parser.value(surrogate);
    if (parser.isSet(positive)) o.positive = parser.value(positive);
    o.lowPositive = parser.isSet(lowPositive);
    if (parser.isSet(model)) {
        const QString m = parser.value(model);
        if (m != "nonparametric" && m != "binormal")
            return analyzeUsageError("--model takes nonparametric or binormal, not \"" + m + "\"");
        o.binormal = m == "binormal";
        o.modelGiven = true;
    }
    // An option that is not given reads as an empty string, so an empty group means no grouping,
    // which the --graphs check below relies on. When an option is repeated, value returns the last
    // one.
    o.group = parser.value(group);
    o.freq = parser.value(freq);
    if (parser.isSet(select)) {
        o.upper = parseComparison(parser.value(select));
        if (!o.upper) return analyzeUsageError("--select takes \"NAME OP VALUE\", OP one of " + OPERATORS + ", not \"" +
                                     parser.value(select) + "\"");
    }
    if (parser.isSet(andOpt) && parser.isSet(orOpt)) return analyzeUsageError("--and and --or together");
    // At most one of the two is set after the check above, so lower is written once. The loop runs
    // over the option objects themselves, which is why comparing addresses tells which joining was
    // asked for.
    for (const QCommandLineOption* second : {&andOpt, &orOpt}) {
        if (!parser.isSet(*second)) continue;
        if (!o.upper) return analyzeUsageError("--" + second->names().first() + " needs --select");
        o.lower = parseComparison(parser.value(*second));
        if (!o.lower) return analyzeUsageError("--" + second->names().first() + " takes \"NAME OP VALUE\", OP one of " +
                                     OPERATORS + ", not \"" + parser.value(*second) + "\"");
        o.orJoin = second == &orOpt;
    }

    // No finite number exceeds it, and numberIn has already refused infinity, so these options
    // have just a lower limit.
    const double unlimited = HUGE_VAL;
    // The range texts are written out by hand and have to follow the limits: the 10000 shown for
    // --max-categories does not change with MAX_CASES_LIMIT. For --prior, 0 passes and 1 is
    // refused, since it lies above 0.999999999999999.
    const Valued valued[] = {
        {"max-iterations", &o.maxIterations, true, 0, 1000, "an integer from 0 to 1000"},
        {"tolerance", &o.tolerance, false, 0, 1, "a number from 0 to 1"},
        {"max-categories", &o.maxCategories, true, 2, MAX_CASES_LIMIT, "an integer from 2 to 10000"},
        {"prior", &o.prior, false, -1.0e-15, 0.999999999999999,
         "a probability from 0 to below 1 (0: estimated from the data)"},
        {"cost-fp", &o.costFp, false, 0, unlimited, "a number of 0 or more"},
        {"cost-fn", &o.costFn, false, 0, unlimited, "a number of 0 or more"},
        {"benefit-tp", &o.benefitTp, false, 0, unlimited, "a number of 0 or more"},
        {"benefit-tn", &o.benefitTn, false, 0, unlimited, "a number of 0 or more"},
    };
    // The sheet would show its error and stay open, which no script answers.
    for (const Valued& v : valued) {
        if (!parser.isSet(v.name)) continue;
        const QString value = parser.value(v.name);
        const std::optional<double> x = numberIn(value, v.integer);
        if (!x || *x < v.low || *x > v.high)
            return analyzeUsageError(QString("--%1 takes %2, not \"%3\"").arg(v.name, v.range, value));
        *v.target = value;
    }
    if (parser.isSet(confidence)) o.confidence = parser.value(confidence);
    // A notice, not an error: 0.9999995 passes the table's limit but lies above 0.999999, so the
    // user is told and the parse goes on with the text unchanged.
    if (o.prior && numberIn(*o.prior, false) > 0.999999)
        QTextStream(stderr) << "torvik-batch analyze: --prior " << *o.prior
                            << " is taken as 0.999999, as the Settings sheet takes it\n";
    // A cost and a benefit given by neither option keep the sheet's defaults.
    const AnalysisSettings defaults{};
    const auto zero = [](const std::optional<QString>& given, double byDefault) {
        return (given ? given->toDouble() : byDefault) == 0;
    };
    if (zero(o.costFp, defaults.COST_FALSE_POSITIVE) && zero(o.benefitTn, defaults.BENEFIT_TRUE_NEGATIVE))
        return analyzeUsageError("--cost-fp and --benefit-tn cannot both be 0");
    if (zero(o.costFn, defaults.COST_FALSE_NEGATIVE) && zero(o.benefitTp, defaults.BENEFIT_TRUE_POSITIVE))
        return analyzeUsageError("--cost-fn and --benefit-tp cannot both be 0");
    // Compared as text, so "95.0" is refused although it is the same number.
    if (o.confidence && *o.confidence != "90" && *o.confidence != "95" && *o.confidence != "99")
        return analyzeUsageError("--confidence takes 90, 95 or 99");
    if (!o.binormal && (o.maxIterations || o.tolerance || o.maxCategories))
        return analyzeUsageError("--max-iterations, --tolerance and --max-categories belong to --model binormal");
    if (parser.isSet(graphs)) {
        o.graphs = parser.value(graphs);
        if (*o.graphs != "individual" && *o.graphs != "multiple")
            return analyzeUsageError("--graphs takes individual or multiple");
        if (*o.graphs == "multiple" && o.group.isEmpty()) return analyzeUsageError("--graphs multiple needs --group");
    }
    o.curveOnly = parser.isSet(curveOnly);
    if (parser.isSet(delimiter)) {
        o.delimiter = parser.value(delimiter);
        if (structureRadio(*o.delimiter).empty())
            return analyzeUsageError("--delimiter takes comma, blank, tab, semicolon or none, not \"" + *o.delimiter + "\"");
    }
    o.names = parser.isSet(names);
    o.noNames = parser.isSet(noNames);
    o.decimalComma = parser.isSet(decimalComma);
    if (o.names && o.noNames) return analyzeUsageError("--names and --no-names together");
    if (parser.isSet(out)) o.outDir = QFileInfo(parser.value(out)).absoluteFilePath();
    if (parser.isSet(graphFormat)) {
        // Needs outDir from just above; in the same way --print-items needs printPdf.
        if (o.outDir.isEmpty()) return analyzeUsageError("--graph-format needs --out");
        o.graphEnding = graphFormatEnding(parser.value(graphFormat));
        if (o.graphEnding.empty())
            return analyzeUsageError("--graph-format takes bmp, png, svg or pdf, not \"" + parser.value(graphFormat) + "\"");
    }
    if (parser.isSet(print)) o.printPdf = QFileInfo(parser.value(print)).absoluteFilePath();
    if (parser.isSet(printItems)) {
        if (o.printPdf.isEmpty()) return analyzeUsageError("--print-items needs --print");
        // Filled apart from o and copied over once every name in the list has been accepted.
        PrintItems items;
        if (!printItemsNamed(parser.value(printItems).toStdString(), items))
            return analyzeUsageError("--print-items takes names from freq,prob,stat,thresh,roc,ci,partial,accuracy, not \"" +
                              parser.value(printItems) + "\"");
        o.printItems = items;
    }
    if (const int status = parsePartialOptions(parser, o)) return status;
    o.json = parser.isSet(json);
    if (o.json) {
        const QString j = parser.value(json);
        // "-" is kept as it stands, because absoluteFilePath would turn it into a file of that
        // name in the current folder instead of standard output.
        o.jsonOut = j == "-" ? j : QFileInfo(j).absoluteFilePath();
    }
    return 0;
}
