#pragma once
// The paper of a printout, read from the PDF file itself.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <utility>

// The width and height in points of a PDF's first page; (0, 0) when the file
// cannot be read or names no page size.
inline std::pair<double, double> pdfPageSize(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return {0, 0};
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
    if (!m.hasMatch()) return {0, 0};
    return {m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble()};
}
