/*
 * Turns bootstrap results into JSON objects. Two functions build a new object from one group's
 * AreaBootstrap, and the third extends a comparison object that the caller has already filled.
 * Figures that may be missing pass through one helper that writes null for them, while ranges,
 * replicate counts and seeds are written as they stand.
 */
#include "reports/partial_area_json.h"

#include <QJsonArray>
#include <QJsonValue>

#include "reports/report_text.h"

namespace {

QJsonValue figure(double x) { return isMissing(x) ? QJsonValue(QJsonValue::Null) : QJsonValue(x); }

QString focusText(const PartialRange& r)
{
    return r.focus == PartialFocus::Specificity ? QStringLiteral("specificity") : QStringLiteral("sensitivity");
}

// The seed as a JSON number: every 32-bit seed is exact in a double.
QJsonValue seedValue(std::uint32_t seed) { return QJsonValue(static_cast<double>(seed)); }

}  // namespace

QJsonObject bootstrapAreaJson(const AreaBootstrap& b)
{
    // The standard error here is the bootstrap's own, not DeLong's, which the record keeps
    // separately in deLongSe.
    return QJsonObject{{"se", figure(b.area.se)},
                       {"lower", figure(b.area.lower)},
                       {"upper", figure(b.area.upper)},
                       {"bootstrap", b.replicates},
                       {"seed", seedValue(b.seed)}};
}

// Does not look at b.hasPartial, so the caller has to decide whether a partial area was asked for
// before adding this object.
QJsonObject partialAreaJson(const AreaBootstrap& b)
{
    return QJsonObject{{"focus", focusText(b.range)},
                       {"from", b.range.from},
                       {"to", b.range.to},
                       {"area", figure(b.partialArea.estimate)},
                       {"standardized", figure(b.standardized.estimate)},
                       {"lower", figure(b.partialArea.lower)},
                       {"upper", figure(b.partialArea.upper)},
                       {"standardizedLower", figure(b.standardized.lower)},
                       {"standardizedUpper", figure(b.standardized.upper)},
                       {"bootstrap", b.replicates},
                       {"seed", seedValue(b.seed)}};
}

void addPartialComparisonJson(QJsonObject& comparison, const PartialComparison& c)
{
    comparison["method"] = QStringLiteral("bootstrap");
    comparison["partialArea"] = QJsonObject{{"focus", focusText(c.range)},
                                            {"from", c.range.from},
                                            {"to", c.range.to},
                                            {"bootstrap", c.replicates},
                                            {"seed", seedValue(c.seed)}};
    // toArray gives a copy, so the changed array has to be stored back after the loop. The curves
    // must already be in the object: without them the loop does nothing and an empty array is
    // stored.
    QJsonArray curves = comparison["curves"].toArray();
    for (qsizetype j = 0; j < curves.size(); ++j) {
        // Curves and standardised figures are matched by position. A curve beyond the end of
        // c.standardized takes the default figure, so the three keys are present on each curve.
        const BootstrapFigure none,
            &s = static_cast<std::size_t>(j) < c.standardized.size() ? c.standardized[j] : none;
        QJsonObject curve = curves[j].toObject();
        curve["standardized"] = figure(s.estimate);
        curve["standardizedLower"] = figure(s.lower);
        curve["standardizedUpper"] = figure(s.upper);
        // The curve is a copy as well; without this assignment its new keys would be lost.
        curves[j] = curve;
    }
    comparison["curves"] = curves;
}
