/*
 * Writes a finished or stopped screen as text, JSON or CSV. The JSON and the CSV both walk the
 * markers in the order of screenRanking, whose entries are positions in result.markers, and find
 * the name through the marker's column. The text comes ready-made from screeningBlock. Each writer
 * returns false after a failure, so that the caller can still try the others.
 */
#include "batch/screen_output.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <string>

#include "batch/analyze_output.h"
#include "batch/batch_start.h"

namespace {

const char* directionName(ScreenDirection d)
{
    return d == ScreenDirection::Either ? "either" : d == ScreenDirection::Low ? "low" : "high";
}

// `what` describes the output in the error message when there is no file name to show, that is for
// an empty path or "-".
bool write(const QByteArray& bytes, const QString& path, const char* what)
{
    std::string why;
    if (writeOutputFile(bytes, path, why)) return true;
    std::fprintf(stderr, "torvik-batch screen: cannot write %s: %s\n",
                 path.isEmpty() || path == "-" ? what : qPrintable(path), why.c_str());
    return false;
}

// The shortest text that reads back as x; empty for a figure not computed.
std::string csvNumber(double x)
{
    // Uses the JSON's own test, so a figure that is null there is an empty cell here.
    if (jsonNumber(x).isNull()) return {};
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // to_chars cannot run out of room.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    // to_chars writes no closing zero, so the end has to be given.
    return std::string(text, end);
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a,b becomes "a,b" and 5" becomes "5""".
std::string csvText(const std::string& s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

const std::string& nameOf(const ScreenedSurrogates& s, const ScreenedMarker& m)
{
    return s.names[static_cast<std::size_t>(m.column)];
}

}  // namespace

bool writeScreenText(const ScreenReport& r, const QString& dir)
{
    const std::string text = screeningBlock(r.screen);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (dir.isEmpty()) return write(bytes, QString(), "the report to standard output");
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "torvik-batch screen: cannot make the folder %s\n", qPrintable(dir));
        return false;
    }
    return write(bytes, dir + "/screening.txt", "the report");
}

bool writeScreenJson(const ScreenReport& r, const QString& path)
{
    const ScreenedSurrogates& s = r.screen;
    QJsonObject j;
    j["gold"] = r.gold;
    j["positive"] = s.positive.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(s.positive));
    j["confidence"] = r.confidence;
    j["direction"] = directionName(s.direction);
    QJsonArray markers;
    for (int i : screenRanking(s.result)) {
        const ScreenedMarker& m = s.result.markers[static_cast<std::size_t>(i)];
        QJsonObject o;
        o["name"] = QString::fromStdString(nameOf(s, m));
        o["nNeg"] = static_cast<qint64>(m.nNeg);
        o["nPos"] = static_cast<qint64>(m.nPos);
        o["area"] = jsonNumber(m.area);
        o["seArea"] = jsonNumber(m.seArea);
        o["lower"] = jsonNumber(m.lower);
        o["upper"] = jsonNumber(m.upper);
        // The direction used for this marker, while the one at the top is what was asked for:
        // under "either" the markers still say "low" or "high".
        o["direction"] = m.lowPositive ? "low" : "high";
        o["z"] = jsonNumber(m.z);
        o["p"] = jsonNumber(m.p);
        o["pHolm"] = jsonNumber(m.pHolm);
        o["q"] = jsonNumber(m.q);
        o["note"] = m.note == ScreenNote::None ? QJsonValue(QJsonValue::Null)
                                               : QJsonValue(QString::fromStdString(screenNoteText(m.note)));
        markers.append(o);
    }
    j["markers"] = markers;
    j["messages"] = QJsonArray::fromStringList(r.messages);
    return writeJson(j, path, "screen");
}

// A row must keep the 13 columns of the header in order: 3 fields, 4 figures, the direction, 4
// figures and the note. An empty figure keeps its comma, so later columns do not shift.
bool writeScreenCsv(const ScreenReport& r, const QString& path)
{
    const ScreenedSurrogates& s = r.screen;
    std::string text = "name,nNeg,nPos,area,seArea,lower,upper,direction,z,p,pHolm,q,note\r\n";
    for (int i : screenRanking(s.result)) {
        const ScreenedMarker& m = s.result.markers[static_cast<std::size_t>(i)];
        text += csvText(nameOf(s, m)) + "," + std::to_string(m.nNeg) + "," + std::to_string(m.nPos);
        for (double x : {m.area, m.seArea, m.lower, m.upper}) text += "," + csvNumber(x);
        text += m.lowPositive ? ",low" : ",high";
        for (double x : {m.z, m.p, m.pHolm, m.q}) text += "," + csvNumber(x);
        text += "," + csvText(screenNoteText(m.note)) + "\r\n";
    }
    return write(QByteArray(text.data(), static_cast<qsizetype>(text.size())), path, "the CSV to standard output");
}
