#pragma once

// The loops of the faces of a SAT file as a reader that works in the surfaces' parameters takes
// them: each loop's coedges in order, each as the points of its pcurve (a B-spline of the
// parameter plane), which runs as its coedge does. Only what the converter writes by default is
// read: records of the layout of version 500, pcurves given as "exppc" B-splines.

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct SatLoopPolygon {
    std::vector<double> u;
    std::vector<double> v;
};

namespace sat_pcurve_loops {

// The records of a SAT text by index: the words of each, from its type on.
inline std::map<int, std::vector<std::string>> Records(const std::string& text) {
    std::map<int, std::vector<std::string>> records;
    std::istringstream in(text);
    std::string word;
    int index = -1;
    while (in >> word) {
        if (word.size() > 1 && word[0] == '-' &&
            word.find_first_not_of("0123456789", 1) == std::string::npos &&
            (index < 0 || records[index].back() == "#")) {
            index = std::atoi(word.c_str() + 1);
            continue;
        }
        if (index >= 0)
            records[index].push_back(word);
    }
    return records;
}

inline int Pointer(const std::string& word) {
    return word.size() > 1 && word[0] == '$' ? std::atoi(word.c_str() + 1) : -1;
}

// The points of the B-spline of the words from at on ("nubs" or "nurbs", degree, form, the
// distinct knots with their multiplicities, the control points), count per span, appended;
// false for another layout.
inline bool AppendSpline(const std::vector<std::string>& w, std::size_t at, int count,
                         bool reversed, SatLoopPolygon& polygon) {
    const bool rational = w[at] == "nurbs";
    if (!rational && w[at] != "nubs")
        return false;
    const int degree = std::atoi(w[at + 1].c_str());
    if (w[at + 2] != "open" && w[at + 2] != "closed")
        return false;
    const int distinct = std::atoi(w[at + 3].c_str());
    std::size_t k = at + 4;
    std::vector<double> knots;
    for (int i = 0; i < distinct; ++i, k += 2) {
        for (int m = std::atoi(w[k + 1].c_str()); m > 0; --m)
            knots.push_back(std::atof(w[k].c_str()));
    }
    // The end knots are given degree times; the evaluation below takes them once more.
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    const int points = static_cast<int>(knots.size()) - degree - 1;
    std::vector<double> cu(points), cv(points), cw(points, 1.0);
    for (int i = 0; i < points; ++i) {
        cu[i] = std::atof(w[k++].c_str());
        cv[i] = std::atof(w[k++].c_str());
        if (rational)
            cw[i] = std::atof(w[k++].c_str());
    }
    SatLoopPolygon piece;
    for (int span = degree; span < points; ++span) {
        if (knots[span + 1] <= knots[span])
            continue;
        for (int s = 0; s < count; ++s) {
            const double t = knots[span] + (knots[span + 1] - knots[span]) * s / count;
            // De Boor's algorithm on the homogeneous points of the span.
            std::vector<double> x(degree + 1), y(degree + 1), h(degree + 1);
            for (int j = 0; j <= degree; ++j) {
                const int i = span - degree + j;
                x[j] = cu[i] * cw[i];
                y[j] = cv[i] * cw[i];
                h[j] = cw[i];
            }
            for (int r = 1; r <= degree; ++r) {
                for (int j = degree; j >= r; --j) {
                    const int i = span - degree + j;
                    const double a = (t - knots[i]) / (knots[i + degree - r + 1] - knots[i]);
                    x[j] = (1.0 - a) * x[j - 1] + a * x[j];
                    y[j] = (1.0 - a) * y[j - 1] + a * y[j];
                    h[j] = (1.0 - a) * h[j - 1] + a * h[j];
                }
            }
            piece.u.push_back(x[degree] / h[degree]);
            piece.v.push_back(y[degree] / h[degree]);
        }
    }
    piece.u.push_back(cu.back());
    piece.v.push_back(cv.back());
    if (reversed) {
        piece.u.assign(piece.u.rbegin(), piece.u.rend());
        piece.v.assign(piece.v.rbegin(), piece.v.rend());
    }
    polygon.u.insert(polygon.u.end(), piece.u.begin(), piece.u.end());
    polygon.v.insert(polygon.v.end(), piece.v.begin(), piece.v.end());
    return true;
}

} // namespace sat_pcurve_loops

// The loops of every face of the SAT text, face by face in record order; a loop whose coedges
// do not all carry a pcurve that can be read is left empty.
inline std::vector<std::vector<SatLoopPolygon>> SatPcurveLoops(const std::string& text) {
    using namespace sat_pcurve_loops;
    const std::map<int, std::vector<std::string>> records = Records(text);
    std::vector<std::vector<SatLoopPolygon>> faces;
    for (const auto& [index, face] : records) {
        if (face[0] != "face")
            continue;
        // face: attribute, next face, first loop, shell, subshell, surface, sense.
        faces.emplace_back();
        for (int loop = Pointer(face[3]); loop >= 0;) {
            const std::vector<std::string>& l = records.at(loop);
            SatLoopPolygon polygon;
            bool read = true;
            const int first = Pointer(l[3]);
            for (int coedge = first; read;) {
                // coedge: attribute, next, previous, partner, edge, sense, loop, pcurve.
                const std::vector<std::string>& c = records.at(coedge);
                const int pcurve = Pointer(c[8]);
                read = pcurve >= 0;
                if (read) {
                    const std::vector<std::string>& p = records.at(pcurve);
                    // pcurve: attribute, form, sense, then its definition. A pcurve runs as
                    // its coedge does; its data runs against it when its sense says so.
                    read = p.size() > 7 && p[4] == "{" && p[5] == "exppc" &&
                           AppendSpline(p, 6, 64, p[3] == "reversed", polygon);
                }
                coedge = Pointer(c[2]);
                if (coedge == first)
                    break;
            }
            faces.back().push_back(read ? polygon : SatLoopPolygon{});
            loop = Pointer(l[2]);
        }
    }
    return faces;
}
