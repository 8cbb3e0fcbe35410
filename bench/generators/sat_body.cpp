/*
 * Makes the ACIS text of a divided box, either in a string or piece by piece into a file. Records
 * refer to one another by number, often to ones further on, so the first number of each kind is
 * worked out from the box's counts before anything is written. One counter then numbers the
 * records as they go out, which ties the order and length of the writing loops to that layout.
 */
#include "divided_box.h"
#include "exchange_files.h"
#include "iges_builder.h"

#include <cstdio>
#include <string_view>

namespace sx::bench {
namespace {

std::string Pointer(long index) {
    return '$' + std::to_string(index) + ' ';
}

// The text of a body written to a file in chunks as it is made; room is not reserved for it.
class ChunkedText {
public:
    explicit ChunkedText(std::FILE* file) : m_text(file) {}
    // MakeSatBody calls reserve on either kind of output, so it has to exist here too.
    void reserve(std::size_t) {}
    ChunkedText& operator+=(std::string_view piece) {
        m_text.Append(piece.data(), piece.size());
        return *this;
    }
    // Passes the rest on to the file; the text's size, 0 when the file refused any of it.
    std::size_t Finish() { return m_text.Flush() ? m_text.Size() : 0; }

private:
    SectionText m_text;
};

// Makes the text of GenerateSatBody in out, a std::string or a ChunkedText.
template <class Text> void MakeSatBody(unsigned faceCount, Text& out) {
    const int n = DividedBox::DivisionsFor(faceCount);
    const DividedBox box(n);
    const long faces = static_cast<long>(box.faces.size());
    const long edges = static_cast<long>(box.edges.size());
    const long vertices = static_cast<long>(box.vertices.size());
    // Record layout: body, lump, shell, faces, loops, coedges, edges, vertices, points, one plane
    // per side, one straight curve per edge.
    const long firstFace = 3;
    // With six faces, the faces are records 3 to 8, the loops 9 to 14 and the coedges, four to a
    // face, 15 to 38, so the edges start at 39.
    const long firstLoop = firstFace + faces;
    const long firstCoedge = firstLoop + faces;
    const long firstEdge = firstCoedge + 4 * faces;
    const long firstVertex = firstEdge + edges;
    const long firstPoint = firstVertex + vertices;
    const long firstPlane = firstPoint + vertices;
    const long firstCurve = firstPlane + 6;

    // Room for every record at once, so that the text is not copied as it grows: no record
    // comes near 128 characters, and room never written to takes no memory.
    out.reserve(static_cast<std::size_t>(firstCurve + edges + 1) * 128);
    // Each @ number is the length of the string after it, 9 for Generated, so the two must change
    // together.
    out += "700 0 1 0\n@9 Generated @6 ACIS 7 @24 Sun Dec 13 23:00:00 2026\n"
           "1 9.9999999999999995e-07 1e-10\n";
    long record = 0;
    // Must be called once per record in layout order, or the numbers stop matching the references.
    const auto begin = [&](const char* name) {
        out += '-' + std::to_string(record++) + ' ' + name + " $-1 -1 $-1 ";
    };
    begin("body");
    out += Pointer(1) + "$-1 $-1 #\n";
    begin("lump");
    out += "$-1 " + Pointer(2) + Pointer(0) + "#\n";
    begin("shell");
    out += "$-1 $-1 " + Pointer(firstFace) + "$-1 " + Pointer(1) + "#\n";
    for (long f = 0; f < faces; ++f) {
        begin("face");
        out += (f + 1 < faces ? Pointer(firstFace + f + 1) : std::string("$-1 ")) +
               Pointer(firstLoop + f) + Pointer(2) + "$-1 " +
               Pointer(firstPlane + box.faceSide[f]) + "forward single #\n";
    }
    for (long f = 0; f < faces; ++f) {
        begin("loop");
        out += "$-1 " + Pointer(firstCoedge + 4 * f) + Pointer(firstFace + f) + "#\n";
    }
    for (long f = 0; f < faces; ++f) {
        for (int k = 0; k < 4; ++k) {
            const long use = 4 * f + k;
            const int edge = box.faceEdges[use];
            const std::vector<int>& uses = box.edgeUses[edge];
            // The partner is the other of the edge's two uses. This use runs forward when corner k
            // of the face is the edge's first vertex.
            const long partner = uses[0] == use ? uses[1] : uses[0];
            const bool forward = box.faces[f][k] == box.edges[edge].first;
            begin("coedge");
            // The next and previous coedges wrap round the face: for k = 0 they are 1 and 3.
            out += Pointer(firstCoedge + 4 * f + (k + 1) % 4) +
                   Pointer(firstCoedge + 4 * f + (k + 3) % 4) + Pointer(firstCoedge + partner) +
                   Pointer(firstEdge + edge) + (forward ? "forward " : "reversed ") +
                   Pointer(firstLoop + f) + "$-1 #\n";
        }
    }
    for (long e = 0; e < edges; ++e) {
        begin("edge");
        out += Pointer(firstVertex + box.edges[e].first) + "0 " +
               Pointer(firstVertex + box.edges[e].second) + "1 " +
               Pointer(firstCoedge + box.edgeUses[e][0]) + Pointer(firstCurve + e) +
               "forward @7 unknown #\n";
    }
    std::vector<long> vertexEdge(static_cast<std::size_t>(vertices), -1);
    // Going backwards leaves each vertex with its lowest-numbered edge, since later writes replace
    // earlier ones.
    for (long e = edges - 1; e >= 0; --e) {
        vertexEdge[box.edges[e].first] = e;
        vertexEdge[box.edges[e].second] = e;
    }
    for (long v = 0; v < vertices; ++v) {
        begin("vertex");
        out += Pointer(firstEdge + vertexEdge[v]) + Pointer(firstPoint + v) + "#\n";
    }
    for (const Lattice& at : box.vertices) {
        begin("point");
        out += std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(at[2]) +
               " #\n";
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            Lattice root{};
            // Planes come out in the order 2 * axis + side, which faceSide must follow. For axis
            // 2, side 1 and n = 4 the root is (0, 0, 4), the outward normal (0, 0, 1) and u wraps
            // round to (1, 0, 0).
            root[axis] = side * n;
            Lattice normal{};
            normal[axis] = side == 0 ? -1 : 1;
            Lattice u{};
            u[(axis + 1) % 3] = 1;
            begin("plane-surface");
            for (const Lattice* v : {&root, &normal, &u})
                out += std::to_string((*v)[0]) + " " + std::to_string((*v)[1]) + " " +
                       std::to_string((*v)[2]) + " ";
            out += "forward_v I I I I #\n";
        }
    }
    for (const auto& [from, to] : box.edges) {
        const Lattice& a = box.vertices[from];
        const Lattice& b = box.vertices[to];
        begin("straight-curve");
        // The direction is the whole difference b - a, not a unit vector, so the parameters 0 and
        // 1 in the edge record fall on its two vertices.
        out += std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) +
               " " + std::to_string(b[0] - a[0]) + " " + std::to_string(b[1] - a[1]) + " " +
               std::to_string(b[2] - a[2]) + " I I #\n";
    }
    out += "End-of-ACIS-data\n";
}

} // namespace

std::string GenerateSatBody(unsigned faceCount) {
    std::string out;
    MakeSatBody(faceCount, out);
    return out;
}

std::size_t WriteSatBody(const std::string& path, unsigned faceCount) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    ChunkedText out(file);
    MakeSatBody(faceCount, out);
    // The rest of the text must reach the file before it is closed. Closing can fail as well, and
    // then the result is 0 even if every write succeeded.
    const std::size_t size = out.Finish();
    return std::fclose(file) == 0 ? size : 0;
}

} // namespace sx::bench
