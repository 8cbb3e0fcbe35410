#include "CvNurbsWeights.h"

#include "CvCommon.h"

#include <cmath>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNurbsWeights";
constexpr double kLowest = 0.01;
constexpr double kHighest = 10.0;

// The weights of a curve (one row) or of a surface (rowCount rows), visited row by row.
struct WeightTable {
    double** rows;
    unsigned rowCount;
    unsigned rowLength;

    template <class Visit> void ForEach(Visit&& visit) const {
        for (unsigned i = 0; i < rowCount; ++i)
            for (unsigned j = 0; j < rowLength; ++j)
                visit(rows[i][j]);
    }

    void Limits(double& smallest, double& largest) const {
        smallest = rows[0][0];
        largest = rows[0][0];
        ForEach([&](double w) {
            smallest = std::fmin(smallest, w);
            largest = std::fmax(largest, w);
        });
    }

    bool Finite() const {
        bool finite = true;
        ForEach([&](double w) { finite = finite && std::isfinite(w); });
        return finite;
    }
};

// Scales the table when needed; `scaled` tells whether it was.
long Normalize(const WeightTable& table, bool& scaled) {
    scaled = false;
    long status = cv_assert2(table.rows != nullptr && table.rowCount >= 1 && table.rowLength >= 1,
                             kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    if (!table.Finite())
        return 1001;
    double smallest = 0.0;
    double largest = 0.0;
    table.Limits(smallest, largest);
    if (smallest >= kLowest && largest <= kHighest)
        return 1000;
    // Weights of both signs or a zero weight cannot be brought into range by any scale.
    if (smallest <= 0.0 || largest / smallest > 1000.0)
        return 1001;
    double divisor = 0.0;
    double limit = 0.0;
    if (smallest < kLowest) {
        divisor = smallest * 100.0;
        limit = kLowest;
    } else {
        status = cv_assert2(largest > kHighest, kSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
        divisor = largest * 0.1;
        limit = kHighest;
    }
    const double scale = 1.0 / divisor;
    const double extreme = limit == kLowest ? smallest : largest;
    // The weight that sets the scale lands on the limit exactly, whatever the rounding.
    table.ForEach([&](double& w) { w = w == extreme ? limit : w * scale; });
    scaled = true;
    return 1000;
}

} // namespace

long NormalizeWeightsIfOutOfRange(double* weights, unsigned count) {
    bool scaled = false;
    return Normalize(WeightTable{&weights, weights ? 1u : 0u, count}, scaled);
}

long NormalizeWeightsIfOutOfRange(double** rows, unsigned rowCount, unsigned rowLength) {
    const WeightTable table{rows, rowCount, rowLength};
    bool scaled = false;
    const long status = Normalize(table, scaled);
    if (status != 1000 || !scaled)
        return status;
    double smallest = 0.0;
    double largest = 0.0;
    table.Limits(smallest, largest);
    return cv_assert2(smallest >= kLowest && largest <= kHighest, kSourceFile, __LINE__, 1005);
}
