// Faces that are the same up to a rigid motion are measured once: a file of trimmed patches, one
// face placed again moved and turned, mirrored, scaled, with other loops and with other knots.
// Only the moved and turned copies share the face's key and its measure; every face measures its
// own area.

#include "cv_temp_file.h"
#include "generators/iges_builder.h"
#include "recording_logger.h"

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxConvertModel.h"
#include "SxFaceAreas.h"
#include "SxFaceKey.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibStack.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using sx::bench::IgesBuilder;
using sx::bench::IgesValue;
using Vec3 = std::array<double, 3>;

// A placement p -> rotation * (scale * mirror(p)) + translation, the mirror taking x to -x.
struct PatchPlacement {
    double scale = 1.0;
    bool mirrored = false;
    // The rotation: an angle about an axis (unit length or not).
    Vec3 axis{0.0, 0.0, 1.0};
    double angle = 0.0;
    Vec3 translation{};

    Vec3 Apply(const Vec3& p) const {
        const Vec3 q{scale * (mirrored ? -p[0] : p[0]), scale * p[1], scale * p[2]};
        const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        const Vec3 k{axis[0] / length, axis[1] / length, axis[2] / length};
        const double c = std::cos(angle), s = std::sin(angle);
        const double along = k[0] * q[0] + k[1] * q[1] + k[2] * q[2];
        const Vec3 cross{k[1] * q[2] - k[2] * q[1], k[2] * q[0] - k[0] * q[2],
                         k[0] * q[1] - k[1] * q[0]};
        Vec3 out{};
        for (int i = 0; i < 3; ++i)
            out[i] = q[i] * c + cross[i] * s + k[i] * along * (1.0 - c) + translation[i];
        return out;
    }
};

// A face on the parabolic sheet (2s, 3v, 2s(1 - s)) over s, v in [0, 1], its u knots running to
// uEnd (u = s uEnd), bounded by the rectangle [u0, u1] x [v0, v1] of its parameters, placed.
struct PatchFace {
    const char* name;
    PatchPlacement placement;
    double uEnd = 1.0;
    double u0 = 0.1, u1 = 0.7, v0 = 0.2, v1 = 0.9;
    // Whether the face is the first one moved and turned, so that it shares its key and measure.
    bool sameAsFirst = false;
    // Whether the sheet is squashed onto the line of its first control points.
    bool collinear = false;

    // The area from the sheet's arc length in s, by Simpson's rule.
    double Area() const {
        const int steps = 2000;
        const double a = u0 / uEnd, b = u1 / uEnd, h = (b - a) / steps;
        double sum = 0.0;
        for (int i = 0; i <= steps; ++i) {
            const double s = a + h * i;
            const double speed = std::sqrt(4.0 + (2.0 - 4.0 * s) * (2.0 - 4.0 * s));
            sum += speed * (i == 0 || i == steps ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
        }
        return placement.scale * placement.scale * 3.0 * (v1 - v0) * sum * h / 3.0;
    }
};

// Adds face as a B-spline surface, its loop as a parameter-space polyline and a trimmed surface.
void AddPatchFace(IgesBuilder& builder, const PatchFace& face) {
    const int dependent = IgesBuilder::kDependent;
    std::vector<IgesValue> surface = {2,         1,   2,   1,   0,   0,         1,
                                      0,         0,   0.0, 0.0, 0.0, face.uEnd, face.uEnd,
                                      face.uEnd, 0.0, 0.0, 1.0, 1.0};
    surface.insert(surface.end(), 6, IgesValue(1.0));
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Vec3 sheet = face.collinear ? Vec3{i + 3.0 * j, 0.0, 0.0}
                                              : Vec3{double(i), 3.0 * j, i == 1 ? 1.0 : 0.0};
            const Vec3 p = face.placement.Apply(sheet);
            surface.insert(surface.end(), p.begin(), p.end());
        }
    }
    surface.insert(surface.end(), {0.0, face.uEnd, 0.0, 1.0});
    const unsigned surfaceDe = builder.Add(128, 0, surface, dependent);
    std::vector<IgesValue> loop = {4, 1, 1, 1, 1, 0, 0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 4.0};
    loop.insert(loop.end(), 5, IgesValue(1.0));
    const double corners[5][2] = {{face.u0, face.v0},
                                  {face.u1, face.v0},
                                  {face.u1, face.v1},
                                  {face.u0, face.v1},
                                  {face.u0, face.v0}};
    for (const auto& corner : corners)
        loop.insert(loop.end(), {corner[0], corner[1], 0.0});
    loop.insert(loop.end(), {0.0, 4.0, 0.0, 0.0, 1.0});
    const unsigned loopDe = builder.Add(126, 0, loop, dependent);
    const unsigned boundary = builder.Add(
        142, 0, {1, static_cast<int>(surfaceDe), static_cast<int>(loopDe), 0, 1}, dependent);
    builder.Add(144, 0, {static_cast<int>(surfaceDe), 1, 0, static_cast<int>(boundary)});
}

const PatchFace kPatchFaces[] = {
    {"the face", {}},
    {"moved and turned",
     {1.0, false, {1.0, 2.0, 3.0}, 0.7, {100.0, -50.0, 20.0}},
     1.0,
     0.1,
     0.7,
     0.2,
     0.9,
     true},
    {"turned the other way",
     {1.0, false, {-2.0, 0.5, 1.0}, 2.9, {-3.0, 4.0, 5.0}},
     1.0,
     0.1,
     0.7,
     0.2,
     0.9,
     true},
    {"mirrored", {1.0, true, {1.0, 2.0, 3.0}, 0.7, {100.0, -50.0, 20.0}}},
    {"scaled by 2", {2.0, false, {1.0, 2.0, 3.0}, 0.7, {100.0, -50.0, 20.0}}},
    {"other loop", {1.0, false, {1.0, 2.0, 3.0}, 0.7, {100.0, -50.0, 20.0}}, 1.0, 0.3, 0.9},
    {"other knots", {1.0, false, {1.0, 2.0, 3.0}, 0.7, {100.0, -50.0, 20.0}}, 2.0},
};

// A file of faces, one trimmed surface each, in order.
template <typename Faces> std::string WritePatchFaces(const std::string& name, const Faces& faces) {
    IgesBuilder builder(7, nullptr);
    for (const PatchFace& face : faces)
        AddPatchFace(builder, face);
    const std::string path = CvTempPath(name);
    std::ofstream(path, std::ios::binary) << builder.File();
    return path;
}

TEST(SxCongruentFaces, OnlyRigidCopiesShareTheMeasure) {
    const std::string path = WritePatchFaces("congruent_patches.igs", kPatchFaces);
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    SxAreaResult result;
    ASSERT_EQ(SxMeasureAreas(path, log, nullptr, result), 1000);
    ASSERT_EQ(result.faces.size(), std::size(kPatchFaces));

    CvNlibStack workspace;
    SxConvertModel model;
    SxConvertResult read;
    ASSERT_EQ(SxReadInput(path, workspace(), model, log, nullptr, read), 1000);
    ASSERT_EQ(model.GetObjects().size(), std::size(kPatchFaces));
    std::vector<SxFaceKey> keys(std::size(kPatchFaces));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& face = static_cast<const CvNlibTrimmedSurface&>(*model.GetObjects()[i]);
        ASSERT_TRUE(SxMakeFaceKey(face, true, keys[i])) << kPatchFaces[i].name;
    }

    const SxFaceArea& first = result.faces[0].measure;
    // The first face's centre, as measured, on the sheet where it stands.
    const Vec3 centre{first.centre.x, first.centre.y, first.centre.z};
    for (std::size_t i = 0; i < std::size(kPatchFaces); ++i) {
        const PatchFace& face = kPatchFaces[i];
        SCOPED_TRACE(face.name);
        const SxMeasuredFace& measured = result.faces[i];
        EXPECT_EQ(measured.failure, "");
        EXPECT_NEAR(measured.measure.area, face.Area(), 1e-6 * face.Area());
        EXPECT_EQ(keys[i] == keys[0], i == 0 || face.sameAsFirst);
        if (face.sameAsFirst) {
            EXPECT_EQ(SxFaceKeyHash()(keys[i]), SxFaceKeyHash()(keys[0]));
            EXPECT_EQ(measured.measure.area, first.area);
        }
        // Placed as the first face is, the face has its centre placed.
        if (face.uEnd != 1.0 || face.u0 != kPatchFaces[0].u0 || face.u1 != kPatchFaces[0].u1)
            continue;
        const Vec3 placed = face.placement.Apply(centre);
        const double near = face.sameAsFirst ? 1e-9 : 1e-5;
        EXPECT_NEAR(measured.measure.centre.x, placed[0], near);
        EXPECT_NEAR(measured.measure.centre.y, placed[1], near);
        EXPECT_NEAR(measured.measure.centre.z, placed[2], near);
    }
}

// A sheet squashed onto a line gives no frame to write a face down in: it has no key, and is
// measured on its own as often as it comes.
TEST(SxCongruentFaces, AFaceOnALineHasNoKey) {
    PatchFace squashed{"on a line", {}};
    squashed.collinear = true;
    const PatchFace faces[] = {squashed, squashed};
    const std::string path = WritePatchFaces("collinear_patch.igs", faces);
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    CvNlibStack workspace;
    SxConvertModel model;
    SxConvertResult read;
    ASSERT_EQ(SxReadInput(path, workspace(), model, log, nullptr, read), 1000);
    ASSERT_EQ(model.GetObjects().size(), 2u);
    SxFaceKey key;
    EXPECT_FALSE(
        SxMakeFaceKey(static_cast<const CvNlibTrimmedSurface&>(*model.GetObjects()[0]), true, key));
    SxAreaResult result;
    EXPECT_EQ(SxMeasureAreas(path, log, nullptr, result), 1000);
    ASSERT_EQ(result.faces.size(), 2u);
    EXPECT_EQ(result.faces[0].failure, result.faces[1].failure);
    EXPECT_NEAR(result.faces[0].measure.area, 0.0, 1e-9);
}

} // namespace
