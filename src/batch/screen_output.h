#pragma once
// What torvik-batch screen writes: the report text, the JSON object and the
// CSV table of one screen.

#include <QString>
#include <QStringList>

#include "reports/screening_report.h"

struct ScreenReport {
    QString file, gold;
    int confidence = 95;
    QStringList messages;       // the texts of what the program said, in order
    ScreenedSurrogates screen;  // no markers when the screen failed before them
};

// Each writes its file whole, a new file renamed over the old one (to
// standard output for an empty path or "-"); false, said on standard error,
// when it cannot. The text goes into DIR/screening.txt.
bool writeScreenText(const ScreenReport& r, const QString& dir);
// {gold, positive, confidence, direction, markers: [{name, nNeg, nPos, area,
// seArea, lower, upper, direction, z, p, pHolm, q, note}], messages}, the
// markers sorted by area, largest first; a figure not computed is null.
bool writeScreenJson(const ScreenReport& r, const QString& path);
// The same table, a header row and one marker a row, a figure not computed
// empty.
bool writeScreenCsv(const ScreenReport& r, const QString& path);
