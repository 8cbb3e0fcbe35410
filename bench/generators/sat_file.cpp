#include "exchange_files.h"

#include <cstdint>
#include <cstdio>

namespace sx::bench {
namespace {

class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    double Real() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>((m_state >> 33) % 1000000) / 1000.0 - 500.0;
    }

private:
    std::uint64_t m_state;
};

void AppendReal(std::string& out, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g ", value);
    out += text;
}

// A clamped cubic knot vector over [0, 1] for n control points: n - 2 distinct values with
// their multiplicities.
std::string CubicKnots(int points) {
    const int spans = points - 3;
    std::string text;
    for (int i = 0; i <= spans; ++i) {
        char knot[48];
        const int multiplicity = i == 0 || i == spans ? 3 : 1;
        std::snprintf(knot, sizeof knot, "%.17g %d ", static_cast<double>(i) / spans, multiplicity);
        text += knot;
    }
    return text + "\n";
}

void AppendPoints(std::string& out, Random& random, int count, int dimension) {
    for (int i = 0; i < count; ++i) {
        for (int d = 0; d < dimension; ++d)
            AppendReal(out, random.Real());
        out += '\n';
    }
}

const char* const kDiscontinuities = "0 \n0 \n0 \n";

void AppendSurfaceSubtype(std::string& out, Random& random) {
    const int points = 5;
    out += "{ exactsur full nubs 3 3 open open none none ";
    const std::string count = std::to_string(points - 2) + " ";
    const std::string knots = CubicKnots(points);
    out += count + count + "\n" + knots + knots;
    AppendPoints(out, random, points * points, 3);
    out += "0.001 \n";
    out += kDiscontinuities;
    out += kDiscontinuities;
    out += "I I I I } ";
}

void AppendCurveSubtype(std::string& out, Random& random) {
    const int points = 6;
    out += "{ exactcur full nubs 3 open " + std::to_string(points - 2) + " \n";
    out += CubicKnots(points);
    AppendPoints(out, random, points, 3);
    out += "0.001 \nnull_surface \nnull_surface \nnullbs \nnullbs \nF 0 F 1 \n";
    out += kDiscontinuities;
    out += "F 0 F 1 } ";
}

} // namespace

std::string GenerateSatFile(unsigned recordCount, unsigned seed) {
    Random random(seed);
    std::string out = "700 0 1 0 \n12 Hand written 4 ACIS 24 Sun Dec 13 19:00:00 2026 \n"
                      "1 9.9999999999999995e-07 1e-10 \n";
    unsigned subtypes = 0;
    // The number of the last subtype of each kind, once there is one.
    int lastSurface = -1;
    int lastCurve = -1;
    for (unsigned record = 0; record < recordCount; ++record) {
        out += '-' + std::to_string(record);
        const bool surface = record % 4 == 0;
        out +=
            surface ? " spline-surface $-1 -1 $-1 forward " : " intcurve-curve $-1 -1 $-1 forward ";
        int& last = surface ? lastSurface : lastCurve;
        // Every tenth record shares the subtype of an earlier one of its kind.
        if (record % 10 == 9 && last >= 0) {
            out += "{ ref " + std::to_string(last) + " } ";
        } else {
            if (surface)
                AppendSurfaceSubtype(out, random);
            else
                AppendCurveSubtype(out, random);
            last = static_cast<int>(subtypes++);
        }
        out += surface ? "I I I I #\n" : "I I #\n";
    }
    return out + "End-of-ACIS-data \n";
}

} // namespace sx::bench
