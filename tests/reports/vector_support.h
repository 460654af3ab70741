#pragma once
// Graph files read back as a reader of the file would see them: an SVG
// drawing's line segments and texts in the drawing's coordinates (every
// transform of the groups around them applied), and a PDF document's words
// as pdftotext finds them.

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>
#include <string>
#include <vector>

namespace vectortest {

struct SvgSegment {
    QPointF from, to;
    QString stroke;
};

struct SvgText {
    QString text;
    QPointF at;         // where its baseline starts
    QPointF direction;  // of the baseline: (1, 0) for unrotated text
    QString family, fill;
    double size = 0;    // font-size, in the drawing's units (pixels)
};

struct SvgPicture {
    bool read = false;
    int width = 0, height = 0;  // of the view box
    std::vector<SvgSegment> segments;
    std::vector<SvgText> texts;
    int images = 0;
};

// "matrix(a,b,c,d,e,f)"; anything else is the identity.
inline QTransform transformOf(const QString& attribute)
{
    const QString s = attribute.trimmed();
    if (!s.startsWith("matrix(")) return {};
    const QStringList v = s.mid(7, s.size() - 8).split(',');
    if (v.size() != 6) return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

inline SvgPicture readSvg(const std::string& path)
{
    SvgPicture picture;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return picture;
    struct Context {
        QTransform transform;
        QString stroke, fill, family;
        double size = 0;
    };
    std::vector<Context> stack{Context{}};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            stack.pop_back();
            continue;
        }
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        Context c = stack.back();
        if (a.hasAttribute("transform")) c.transform = transformOf(a.value("transform").toString()) * c.transform;
        if (a.hasAttribute("stroke")) c.stroke = a.value("stroke").toString();
        if (a.hasAttribute("fill")) c.fill = a.value("fill").toString();
        if (a.hasAttribute("font-family")) c.family = a.value("font-family").toString();
        if (a.hasAttribute("font-size")) c.size = a.value("font-size").toDouble();
        const QStringView name = xml.name();
        if (name == u"svg") {
            const QStringList box = a.value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
            if (box.size() == 4) {
                picture.width = box[2].toInt();
                picture.height = box[3].toInt();
            }
        } else if (name == u"polyline" || name == u"line") {
            std::vector<QPointF> points;
            if (name == u"line") {
                points = {{a.value("x1").toDouble(), a.value("y1").toDouble()},
                          {a.value("x2").toDouble(), a.value("y2").toDouble()}};
            } else {
                for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                    const QStringList xy = pair.split(',');
                    if (xy.size() == 2) points.emplace_back(xy[0].toDouble(), xy[1].toDouble());
                }
            }
            for (std::size_t i = 1; i < points.size(); ++i)
                picture.segments.push_back({c.transform.map(points[i - 1]), c.transform.map(points[i]), c.stroke});
        } else if (name == u"image") {
            ++picture.images;
        } else if (name == u"text") {
            SvgText t;
            const QPointF origin(a.value("x").toDouble(), a.value("y").toDouble());
            t.at = c.transform.map(origin);
            t.direction = c.transform.map(origin + QPointF(1, 0)) - t.at;
            t.family = c.family;
            t.fill = c.fill;
            t.size = c.size;
            stack.push_back(c);
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            stack.pop_back();
            picture.texts.push_back(t);
            continue;  // readElementText consumed the end element
        }
        stack.push_back(c);
    }
    picture.read = !xml.hasError();
    return picture;
}

inline bool near(const QPointF& a, const QPointF& b) { return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6; }

// A line of the region's pixels from a to b, drawn in either direction: in
// the drawing it runs between the middles of those pixels, half a pixel
// right of and below their corners.
inline bool hasSegment(const SvgPicture& p, QPointF a, QPointF b, const QString& stroke)
{
    a += QPointF(0.5, 0.5);
    b += QPointF(0.5, 0.5);
    for (const SvgSegment& s : p.segments)
        if (s.stroke == stroke && ((near(s.from, a) && near(s.to, b)) || (near(s.from, b) && near(s.to, a))))
            return true;
    return false;
}

// The texts that say `s`.
inline std::vector<SvgText> textsSaying(const SvgPicture& p, const QString& s)
{
    std::vector<SvgText> found;
    for (const SvgText& t : p.texts)
        if (t.text == s) found.push_back(t);
    return found;
}

inline bool hasTextAt(const SvgPicture& p, const QString& s, QPointF at, QPointF direction = {1, 0})
{
    for (const SvgText& t : textsSaying(p, s))
        if (near(t.at, at) && near(t.direction, direction)) return true;
    return false;
}

// A word of a PDF page and its box, in points from the page's top left.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words pdftotext finds in the file (its -bbox list).
inline std::vector<PdfWord> pdfWords(const std::string& path)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    std::vector<PdfWord> words;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"word") continue;
        const QXmlStreamAttributes a = xml.attributes();
        PdfWord w{{}, a.value("xMin").toDouble(), a.value("yMin").toDouble(), a.value("xMax").toDouble(),
                  a.value("yMax").toDouble()};
        w.text = xml.readElementText();
        words.push_back(w);
    }
    return words;
}

// All the words, for a failure's message.
inline std::string wordList(const std::vector<PdfWord>& words)
{
    std::string all;
    for (const PdfWord& w : words) all += w.text.toStdString() + " ";
    return all;
}

// The words of a phrase, one after the other in pdftotext's list.
inline std::vector<PdfWord> phrase(const std::vector<PdfWord>& words, const QString& text)
{
    const QStringList wanted = text.split(' ');
    for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        bool all = true;
        for (int k = 0; k < wanted.size() && all; ++k) all = words[i + k].text == wanted[k];
        if (all) return std::vector<PdfWord>(words.begin() + i, words.begin() + i + wanted.size());
    }
    return {};
}

}  // namespace vectortest
