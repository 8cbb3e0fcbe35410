#pragma once

// Deterministic generators of large exchange files for the benchmarks and the tests that check
// what the readers make of them. The same seed and size always give the same bytes.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace sx::bench {

// One parameter value as the generator wrote it: an integer, a real (written so that it reads
// back as exactly this double) or a string.
using IgesValue = std::variant<int, double, std::string>;

// One entity of a generated IGES file: its directory entry number, its type and form, and its
// parameters in order (the entity type first).
struct IgesEntity {
    unsigned de = 0;
    int type = 0;
    int form = 0;
    int parameterLineCount = 0;
    std::vector<IgesValue> parameters;
};

// An IGES file of about targetBytes bytes shaped like an exchange file of a solid model: per face
// a B-spline surface, a trimmed surface whose boundary is a curve on the surface made of
// parameter-space and model-space B-spline curves joined end to start in closed composite curves
// (the parameter-space loop four straight sides inside the surface's range [0,1]x[0,1], the
// preferred one; the model-space loop their exact images on the surface), all but the trimmed
// surface flagged physically dependent, and now and then a free B-spline curve. The entities
// written are appended to entities when it is not null.
std::string GenerateIgesExchangeFile(std::size_t targetBytes, unsigned seed,
                                     std::vector<IgesEntity>* entities = nullptr);
// The same file written to path as it is made, without ever holding it whole; its size in bytes,
// 0 when it could not be written.
std::size_t WriteIgesExchangeFile(const std::string& path, std::size_t targetBytes, unsigned seed);

// An IGES file of one closed manifold solid B-rep of at least faceCount faces: a box whose six
// sides are divided into equal squares on unbounded planes, one vertex list, one edge list of
// lines, a loop per face, one shell.
std::string GenerateIgesBody(unsigned faceCount);
// The same file written to path as it is made; its size in bytes, 0 when it could not be written.
std::size_t WriteIgesBody(const std::string& path, unsigned faceCount);

// Writes to the file at path an IGES assembly of bodyCount closed planar-faced B-reps (boxes of 6
// or 24 faces as in WriteIgesBody, three in four of 6), each with vertex and edge lists of its
// own, ten to a part subfigure (308); one product subfigure places every part once by an instance
// (408), and the product is placed placements times by independent instances at different
// heights, so that the reader's assembly instances hold every body placements times. Its size in
// bytes, 0 when the file could not be written.
std::size_t WriteIgesAssembly(const std::string& path, unsigned bodyCount, unsigned placements);
// The faces that the placed bodies of that file hold in all.
unsigned IgesAssemblyFaces(unsigned bodyCount, unsigned placements);

// An IGES file of faceCount trimmed surfaces laid out the way another kernel writes them: each a
// gently curved bicubic B-spline surface (128) of 6 x 6 poles bounded by a trimmed surface (144)
// whose outer loop is a curve on the surface (142) with both curves present, the model-space one
// preferred; the loop is, face by face in turn, a circle of the parameter plane (a rational
// quadratic curve) with a cubic approximation of its image in space, or a pentagon with corners
// moved at random (a closed polyline) with the exact images of its sides joined in a composite
// curve (102).
std::string GenerateIgesKernelFaces(unsigned faceCount, unsigned seed);

// An IGES file of one closed 6-face solid B-rep (186) as another kernel writes it: a block whose
// top is a right circular cylinder (192) and whose five other sides are planar bilinear B-spline
// surfaces (128), its edges lines and rational arcs.
std::string GenerateIgesKernelSolid();

// An IGES file of one face on a surface of revolution (120) trimmed by many curves: half of a
// ring, closed around its axis, whose trimmed surface (144) has an outer loop and the given number
// of holes, each loop a composite of quadratic parameter-space curves of spans Bezier spans
// each, the parameter-space curves alone given and preferred, as another kernel writes faces of
// turned parts.
std::string GenerateIgesRevolvedFace(unsigned holes, unsigned spans);

// Writes to the file at path a SAT text (version 700) of about recordCount records: B-spline
// surfaces and curves whose definitions are spline subtypes with full B-spline approximations,
// each subtype written once and referred to again by later records. Its size in bytes; 0 when the
// file could not be written.
std::size_t WriteSatFile(const std::string& path, unsigned recordCount, unsigned seed);

// A SAT text (version 700) of one closed body of at least faceCount faces: a box whose six sides
// are divided into equal squares on planes, every edge a straight line shared by two faces,
// every vertex shared by the faces around it.
std::string GenerateSatBody(unsigned faceCount);
// The same file written to path as it is made; its size in bytes, 0 when it could not be written.
std::size_t WriteSatBody(const std::string& path, unsigned faceCount);

} // namespace sx::bench
