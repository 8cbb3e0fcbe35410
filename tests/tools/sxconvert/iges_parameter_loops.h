#pragma once

// The one face (510) of an IGES file as a reader that works in its surface's parameters takes it
// from the file's text alone: its surface (a 128), its outer loop flag, and each loop (508) as a
// polygon in (u, v), use by use from the use's parameter-space curves (110, 126 or 102 of them)
// or, where a use lists none, from its edge's curve (504) dropped onto the surface. Only what the
// converter writes for faces is read.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace iges_parameter_loops {

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A use's path in the parameters, from its start to its end, and whether it was dropped onto the
// surface from the edge's curve (sampled densely) rather than given by the use's own curves.
struct UsePath {
    std::vector<Point> points;
    bool dropped = false;
};

// The parameters of each entity by DE, from the type on, as text.
inline std::map<int, std::vector<std::string>> Entities(const std::string& text) {
    std::map<int, std::string> data;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.size() >= 73 && line[72] == 'P')
            data[std::atoi(line.substr(64, 8).c_str())] += line.substr(0, 64);
        at = end + 1;
    }
    std::map<int, std::vector<std::string>> entities;
    for (const auto& [de, joined] : data) {
        std::vector<std::string>& words = entities[de];
        std::string word;
        for (std::size_t i = 0; i < joined.size(); ++i) {
            const char c = joined[i];
            if (c == 'H' && !word.empty() &&
                word.find_first_not_of(" 0123456789") == std::string::npos) {
                const std::size_t n = std::strtoul(word.c_str(), nullptr, 10);
                word = joined.substr(i + 1, n);
                i += n;
            } else if (c == ',' || c == ';') {
                words.push_back(word);
                word.clear();
                if (c == ';')
                    break;
            } else if (c != ' ') {
                word += c == 'D' ? 'E' : c;
            }
        }
    }
    return entities;
}

// The values of N rational B-spline basis functions of degree p at t (clamped to the knots).
inline std::vector<double> Basis(const std::vector<double>& knots, int n, int p, double t) {
    t = std::min(std::max(t, knots[p]), knots[n]);
    std::vector<double> b(knots.size() - 1, 0.0);
    for (std::size_t i = 0; i + 1 < knots.size(); ++i)
        b[i] = knots[i] <= t && t < knots[i + 1] ? 1.0 : 0.0;
    if (t >= knots[n]) {
        std::size_t last = n - 1;
        while (knots[last] == knots[last + 1])
            --last;
        b[last] = 1.0;
    }
    for (int d = 1; d <= p; ++d)
        for (std::size_t i = 0; i + d + 1 < knots.size(); ++i) {
            const double a =
                knots[i + d] > knots[i] ? (t - knots[i]) / (knots[i + d] - knots[i]) : 0;
            const double c = knots[i + d + 1] > knots[i + 1]
                                 ? (knots[i + d + 1] - t) / (knots[i + d + 1] - knots[i + 1])
                                 : 0.0;
            b[i] = a * b[i] + c * b[i + 1];
        }
    b.resize(n);
    return b;
}

class Face {
public:
    explicit Face(const std::string& text) : m_entities(Entities(text)) {
        for (const auto& [de, words] : m_entities)
            if (!words.empty() && words[0] == "510")
                m_faces.push_back(de);
        if (m_faces.empty())
            return;
        const int s = SurfaceDE();
        m_n1 = Int(s, 1) + 1;
        m_n2 = Int(s, 2) + 1;
        m_m1 = Int(s, 3);
        m_m2 = Int(s, 4);
        int at = 10;
        for (int i = 0; i < m_n1 + m_m1 + 1; ++i)
            m_uKnots.push_back(Number(s, at++));
        for (int i = 0; i < m_n2 + m_m2 + 1; ++i)
            m_vKnots.push_back(Number(s, at++));
        for (int k = 0; k < m_n1 * m_n2; ++k)
            m_weights.push_back(Number(s, at++));
        for (int k = 0; k < 3 * m_n1 * m_n2; ++k)
            m_net.push_back(Number(s, at++));
    }

    std::size_t FaceCount() const { return m_faces.size(); }
    int OuterFlag() const { return Int(m_faces[0], 3); }
    // The ranges of the face's surface, and whether it closes in u and in v.
    double Range(int k) const { return Number(SurfaceDE(), SurfaceRangeIndex() + k); }
    bool ClosesU() const { return Int(SurfaceDE(), 5) == 1; }
    bool ClosesV() const { return Int(SurfaceDE(), 6) == 1; }

    // The point of the face's surface at (u, v).
    Point Surface(double u, double v) const {
        const std::vector<double> bu = Basis(m_uKnots, m_n1, m_m1, u);
        const std::vector<double> bv = Basis(m_vKnots, m_n2, m_m2, v);
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int j = 0; j < m_n2; ++j)
            for (int i = 0; i < m_n1; ++i) {
                const int k = j * m_n1 + i;
                const double w = m_weights[k] * bu[i] * bv[j];
                for (int c = 0; c < 3; ++c)
                    sum[c] += w * m_net[3 * k + c];
                sum[3] += w;
            }
        return Point{sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3]};
    }

    // The parameters of the surface's point nearest p: searched from the point of a grid nearest
    // p, or from each of them where several are as near, and the nearest found kept. Near a pole,
    // where a whole line of the grid is one point, a search from one of them alone would not
    // leave the meridian it started on.
    Point Drop(const Point& p) const {
        const double r[4] = {Range(0), Range(1), Range(2), Range(3)};
        constexpr int kGrid = 32;
        const auto at = [&](int i, int j) {
            return Point{r[0] + i * (r[1] - r[0]) / kGrid, r[2] + j * (r[3] - r[2]) / kGrid, 0.0};
        };
        const auto distance = [&](const Point& uv) { return Squared(Surface(uv.x, uv.y), p); };
        std::vector<std::pair<double, Point>> grid;
        double least = 1e300;
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j) {
                grid.emplace_back(distance(at(i, j)), at(i, j));
                least = std::min(least, grid.back().first);
            }
        std::vector<Point> starts;
        for (const auto& [d, uv] : grid)
            if (d <= least * (1.0 + 1e-9) + 1e-24)
                starts.push_back(uv);
        Point best = starts[0];
        double nearest = 1e300;
        for (const Point& start : starts) {
            Point found = start;
            double d = distance(found);
            double step[2] = {(r[1] - r[0]) / kGrid, (r[3] - r[2]) / kGrid};
            for (int round = 0; round < 48; ++round) {
                const Point centre = found;
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        const Point uv{std::min(std::max(centre.x + i * step[0], r[0]), r[1]),
                                       std::min(std::max(centre.y + j * step[1], r[2]), r[3]), 0.0};
                        const double e = distance(uv);
                        if (e < d) {
                            d = e;
                            found = uv;
                        }
                    }
                step[0] *= 0.6;
                step[1] *= 0.6;
            }
            if (d < nearest) {
                nearest = d;
                best = found;
            }
        }
        return best;
    }

    // Each loop of the face, in its order, as its uses' paths in the parameters.
    std::vector<std::vector<UsePath>> Loops() const {
        std::vector<std::vector<UsePath>> loops;
        const int face = m_faces[0];
        for (int i = 0; i < Int(face, 2); ++i) {
            const int loop = Int(face, 4 + i);
            std::vector<UsePath> uses;
            int at = 2;
            for (int u = 0; u < Int(loop, 1); ++u) {
                const int list = Int(loop, at + 1);
                const int index = Int(loop, at + 2);
                const bool forward = Int(loop, at + 3) == 1;
                const int curves = Int(loop, at + 4);
                at += 5;
                UsePath path;
                path.dropped = curves == 0;
                for (int c = 0; c < curves; ++c, at += 2)
                    AppendCurve(Int(loop, at + 1), true, path.points);
                if (curves == 0) {
                    const int curve = Int(list, 2 + 5 * (index - 1));
                    std::vector<Point> model;
                    AppendCurve(curve, forward, model);
                    for (const Point& p : model)
                        path.points.push_back(Drop(p));
                }
                uses.push_back(path);
            }
            loops.push_back(uses);
        }
        return loops;
    }

private:
    static double Squared(const Point& a, const Point& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }
    double Number(int de, int i) const {
        return std::strtod(m_entities.at(de).at(i).c_str(), nullptr);
    }
    int Int(int de, int i) const { return std::atoi(m_entities.at(de).at(i).c_str()); }
    int SurfaceDE() const { return Int(m_faces[0], 1); }
    int SurfaceRangeIndex() const {
        const int s = SurfaceDE();
        const int n1 = Int(s, 1) + 1, n2 = Int(s, 2) + 1, m1 = Int(s, 3), m2 = Int(s, 4);
        return 10 + (n1 + m1 + 1) + (n2 + m2 + 1) + 4 * n1 * n2;
    }

    // Appends the points of the curve de (forward or backwards) to path.
    void AppendCurve(int de, bool forward, std::vector<Point>& path) const {
        const std::vector<std::string>& words = m_entities.at(de);
        std::vector<Point> points;
        if (words[0] == "110") {
            points = {Point{Number(de, 1), Number(de, 2), Number(de, 3)},
                      Point{Number(de, 4), Number(de, 5), Number(de, 6)}};
        } else if (words[0] == "102") {
            for (int i = 0; i < Int(de, 1); ++i)
                AppendCurve(Int(de, 2 + i), true, points);
        } else if (words[0] == "126") {
            const int k = Int(de, 1), m = Int(de, 2);
            const int n = k + 1;
            std::vector<double> knots;
            for (int i = 0; i < n + m + 1; ++i)
                knots.push_back(Number(de, 7 + i));
            const int weights = 7 + n + m + 1;
            const int coordinates = weights + n;
            const double t0 = Number(de, coordinates + 3 * n);
            const double t1 = Number(de, coordinates + 3 * n + 1);
            const int samples = m == 1 ? k : 64;
            for (int s = 0; s <= samples; ++s) {
                const double t = m == 1 ? knots[s + 1] : t0 + s * (t1 - t0) / samples;
                const std::vector<double> b = Basis(knots, n, m, t);
                double sum[4] = {0.0, 0.0, 0.0, 0.0};
                for (int i = 0; i < n; ++i) {
                    const double w = Number(de, weights + i) * b[i];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * Number(de, coordinates + 3 * i + c);
                    sum[3] += w;
                }
                points.push_back(Point{sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3]});
            }
        } else {
            points.push_back(Point{std::nan(""), 0.0, 0.0});
        }
        if (!forward)
            std::reverse(points.begin(), points.end());
        path.insert(path.end(), points.begin(), points.end());
    }

    std::map<int, std::vector<std::string>> m_entities;
    std::vector<int> m_faces;
    // The surface's degrees, counts of control points each way, knots, weights and points.
    int m_m1 = 0, m_m2 = 0, m_n1 = 0, m_n2 = 0;
    std::vector<double> m_uKnots, m_vKnots, m_weights, m_net;
};

} // namespace iges_parameter_loops
