/*
 * Names units and converts between them through one table of lengths in meters. The lookups for
 * length and metric go through FactsOf, which calls cv_failure on an unknown unit, while UnitsName
 * gives such a unit a fallback text.
 */
#include "CvUnits.h"

#include "CvCommon.h"
#include "CvStdString.h"

#include <cmath>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTranslatorGeneric";

struct UnitFacts {
    const char* name;
    double meters;
    bool metric;
};

// Indexed by unit. Feet and miles are the products 12 x 0.0254 and 63360 x 0.0254 as double
// arithmetic gives them, one unit in the last place below the nearest doubles of their decimals.
constexpr UnitFacts kUnits[] = {
    {"inches", 0.0254, false},
    {"millimeters", 0.001, true},
    {"feet", 0.30479999999999996, false},
    {"miles", 1609.3439999999998, false},
    {"meters", 1.0, true},
    {"kilometers", 1000.0, true},
    {"mils", 0.0000254, false},
    {"microns", 0.000001, true},
    {"centimeters", 0.01, true},
    {"microinches", 0.0000000254, false},
};
constexpr int kKnownUnits = sizeof(kUnits) / sizeof(kUnits[0]);

bool IsKnown(CvUnits unit) {
    return unit >= 0 && unit < kKnownUnits;
}

const UnitFacts& FactsOf(CvUnits unit) {
    if (!IsKnown(unit))
        cv_failure("Unknown unit type", kSourceFile, __LINE__);
    return kUnits[unit];
}

} // namespace

long UnitsName(CvUnits unit, CvStdString& name) {
    name = IsKnown(unit) ? kUnits[unit].name : "no units specified";
    return name.IsOkay() == 1000 ? 1000 : 1002;
}

bool IsMetric(CvUnits unit) {
    return FactsOf(unit).metric;
}

double LengthInMeters(CvUnits unit) {
    return FactsOf(unit).meters;
}

double ConversionFactor(CvUnits first, CvUnits second) {
    // Gives how many of the first unit make one of the second: inches and feet give 0.3048 /
    // 0.0254, about 12.
    return LengthInMeters(second) / LengthInMeters(first);
}

bool SimplifyUnits(CvUnits unit, double factor, CvUnits& result) {
    // A factor of one returns the unit without a table lookup, so even an unknown unit passes
    // through here.
    if (std::fabs(factor - 1.0) < 1e-8) {
        result = unit;
        return true;
    }
    const double length = factor * LengthInMeters(unit);
    // One percent of the length: 12 inches come to 0.3048 meters and match feet. No two table
    // lengths lie that close, so order doesn't matter. A zero or negative factor matches nothing,
    // and result is then left untouched.
    const double tolerance = length * 0.01;
    for (int i = 0; i < kKnownUnits; ++i) {
        if (std::fabs(length - kUnits[i].meters) < tolerance) {
            result = static_cast<CvUnits>(i);
            return true;
        }
    }
    return false;
}
