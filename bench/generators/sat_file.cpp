#include "exchange_files.h"

#include <charconv>
#include <cstdint>
#include <fstream>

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

// The value as "%.17g" writes it, and a blank.
void AppendReal(std::string& out, double value) {
    char text[32];
    char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    out.append(text, end);
    out += ' ';
}

// A clamped cubic knot vector over [0, 1] for n control points: n - 2 distinct values with
// their multiplicities.
std::string CubicKnots(int points) {
    const int spans = points - 3;
    std::string text;
    for (int i = 0; i <= spans; ++i) {
        AppendReal(text, static_cast<double>(i) / spans);
        text += i == 0 || i == spans ? "3 " : "1 ";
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
    static const std::string counts =
        std::to_string(points - 2) + " " + std::to_string(points - 2) + " \n";
    static const std::string knots = CubicKnots(points);
    out += counts;
    out += knots;
    out += knots;
    AppendPoints(out, random, points * points, 3);
    out += "0.001 \n";
    out += kDiscontinuities;
    out += kDiscontinuities;
    out += "I I I I } ";
}

void AppendCurveSubtype(std::string& out, Random& random) {
    const int points = 6;
    static const std::string start =
        "{ exactcur full nubs 3 open " + std::to_string(points - 2) + " \n" + CubicKnots(points);
    out += start;
    AppendPoints(out, random, points, 3);
    out += "0.001 \nnull_surface \nnull_surface \nnullbs \nnullbs \nF 0 F 1 \n";
    out += kDiscontinuities;
    out += "F 0 F 1 } ";
}

} // namespace

std::size_t WriteSatFile(const std::string& path, unsigned recordCount, unsigned seed) {
    std::ofstream file(path, std::ios::binary);
    // The text goes to the file a piece at a time from one buffer, which the whole text would
    // otherwise take, grown by doubling, in fresh pages.
    constexpr std::size_t kPieceBytes = 1 << 20;
    std::string out;
    out.reserve(kPieceBytes + (64 << 10));
    std::size_t written = 0;
    const auto flush = [&] {
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        written += out.size();
        out.clear();
    };
    Random random(seed);
    out = "700 0 1 0 \n12 Hand written 4 ACIS 24 Sun Dec 13 19:00:00 2026 \n"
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
        if (out.size() >= kPieceBytes)
            flush();
    }
    out += "End-of-ACIS-data \n";
    flush();
    file.close();
    return file ? written : 0;
}

} // namespace sx::bench
