/*
 * Checks that single SAT curves, surfaces and braced subtypes read from text and write back to the
 * same text at a given format version. ReadAndWrite drives the table tests: it reads one
 * definition through a DefinitionInput, writes the object made and returns the text for comparison
 * with what was read. The other tests call Read, ReadSubtype and MakeCopy directly to look at
 * single fields and at who owns what. Status 1000 means success, 1001 a refused token or version
 * and 1002 a failed allocation.
 */
#include "cv_test.h"
#include "sat_records.h"

#include "CvSatBSplineCurve.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatCurveStraight.h"
#include "CvSatSubtypeParcur.h"
#include "CvSatSurfaceCone.h"
#include "CvSatSurfacePlane.h"
#include "CvSatSurfaceSphere.h"

#include <memory>
#include <string>

using sx::test::AllocationFailure;

namespace {

using SatDefinitionsTest = CvTest;

// An input whose subtypes are numbered by a table of its own.
struct DefinitionInput {
    DefinitionInput(std::string text, unsigned version) : in(std::move(text), version) {
        // The input must know the table before the first subtype is read, since numbers such as
        // the 1 in { ref 1 } are looked up in it.
        in.input.SetSubtypeTable(&table);
    }

    // Declared before the input that keeps its address, so it is built first and destroyed last.
    CvSatSubtypeData table;
    SatTextInput in;
};

enum class Kind { Curve, Surface, Subtype };

struct DefinitionText {
    Kind kind;
    unsigned version;
    const char* text;
};

// Reads one named definition or braced subtype and writes it again.
std::string ReadAndWrite(const DefinitionText& c, long& status) {
    DefinitionInput read(c.text, c.version);
    SatTextOutput output(c.version);
    switch (c.kind) {
    case Kind::Curve: {
        CvSatCurveBase* made = nullptr;
        status = read.in.input.ReadCurve(made);
        // Ownership is taken before the status is looked at, so an object left behind by a failed
        // read is released too.
        std::unique_ptr<CvSatCurveBase> curve(made);
        if (status == 1000) {
            EXPECT_EQ(output->WriteCurve(curve.get()), 1000);
        }
        break;
    }
    case Kind::Surface: {
        CvSatSurfaceBase* made = nullptr;
        status = read.in.input.ReadSurface(made);
        std::unique_ptr<CvSatSurfaceBase> surface(made);
        if (status == 1000) {
            EXPECT_EQ(output->WriteSurface(surface.get()), 1000);
        }
        break;
    }
    case Kind::Subtype: {
        CvSatSubtype* subtype = nullptr;
        status = read.in.input.ReadSubtype(subtype);
        // Unlike a curve or surface, the subtype read here is not deleted by its caller. When the
        // read fails nothing is written, and the returned text is empty.
        if (status == 1000) {
            EXPECT_EQ(output->WriteSubtype(subtype), 1000);
        }
        break;
    }
    }
    return output.Text();
}

TEST_F(SatDefinitionsTest, DefinitionsReadAndWriteBackAtEachVersion) {
    const DefinitionText cases[] = {
        {Kind::Curve, 105, "straight 1 2 3 0 0 1 "},
        {Kind::Curve, 106, "straight 1 2 3 0 0 1 I I "},
        {Kind::Curve, 106, "straight 1 2 3 0 0 1 F 0 F 1 "},
        {Kind::Curve, 700, "ellipse 0 0 0 0 0 1 3 0 0 0.5000000000000000 F -1 I "},
        {Kind::Curve, 105, "intcurve reversed { myintcur 1 2 } "},
        {Kind::Curve, 106, "intcurve forward { myintcur 1 2 } I F 2.500000000000000 "},
        {Kind::Surface, 103, "plane 1 2 3 0 0 1 1 0 0 forward_v "},
        {Kind::Surface, 106, "plane 1 2 3 0 0 1 1 0 0 reverse_v I I F 0 F 1 "},
        {Kind::Surface, 102, "sphere 0 0 0 2 "},
        {Kind::Surface, 103, "sphere 0 0 0 2 1 0 0 0 0 1 reverse_v "},
        {Kind::Surface, 102, "torus 0 0 0 0 0 1 5 1 "},
        {Kind::Surface, 106, "torus 0 0 0 0 0 1 5 1 1 0 0 forward_v I I I I "},
        {Kind::Surface, 102, "cone 0 0 0 0 0 1 1 0 0 1 0 1 "},
        {Kind::Surface, 105, "cone 0 0 0 0 0 1 1 0 0 1 0 1 reversed "},
        {Kind::Surface, 106, "cone 0 0 0 0 0 1 1 0 0 1 I I 0 1 forward I I I I "},
        {Kind::Surface, 399,
         "cone 0 0 0 0 0 1 1 0 0 1 I I 0.5000000000000000 0.8660254037844386 "
         "forward I I I I "},
        {Kind::Surface, 400, "cone 0 0 0 0 0 1 1 0 0 1 I I 0 1 2 forward I I I I "},
        {Kind::Surface, 700, "spline reversed { mysur 1 2 } I I I I "},
        {Kind::Subtype, 700,
         "{ exppc nullbs 0.001000000000000000 \n    plane 0 0 0 0 0 1 1 0 0 "
         "forward_v I I I I } "},
        {Kind::Subtype, 1100,
         "{ exppc nullbs 0.001000000000000000 \n    0 sphere 0 0 0 1 1 0 0 0 0 "
         "1 forward_v I I I I } "},
        {Kind::Subtype, 700, "{ exppc nullbs 0 \n    null_surface } "},
        {Kind::Subtype, 105, "{ imppc forward { myintcur 1 } surf1 } "},
        {Kind::Subtype, 106, "{ imppc reversed { myintcur 1 } I I surf2 } "},
        {Kind::Subtype, 700, "{ par_cur_abstract_base } "},
    };
    for (const DefinitionText& c : cases) {
        long status = 0;
        EXPECT_EQ(ReadAndWrite(c, status), c.text) << c.version;
        EXPECT_EQ(status, 1000) << c.text;
    }
}

// Each text breaks at one place: a plane at version 102, an unknown direction word, a missing
// opening brace, a reference to number 4 in an empty table, and unknown names. All must end in
// 1001. What the read prints is captured and dropped, to keep it out of the test's output.
TEST_F(SatDefinitionsTest, WrongTokensAndRefusedVersionsStopTheDefinition) {
    const DefinitionText cases[] = {
        {Kind::Surface, 102, "plane 1 2 3 0 0 1 1 0 0 forward_v "},
        {Kind::Surface, 103, "plane 1 2 3 0 0 1 1 0 0 backward_v "},
        {Kind::Surface, 700, "spline reversed mysur 1 2 } I I I I "},
        {Kind::Curve, 700, "intcurve forward { ref 4 } I I "},
        {Kind::Curve, 700, "circle 0 0 0 "},
        {Kind::Subtype, 700, "{ exppc nullbs 0 no_such_surface } "},
        {Kind::Subtype, 700, "{ imppc forward { myintcur 1 } I I surf3 } "},
    };
    for (const DefinitionText& c : cases) {
        long status = 0;
        ::testing::internal::CaptureStdout();
        ReadAndWrite(c, status);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 1001) << c.text;
    }
}

// Writing stops with 1001 only after the root point and the normal have gone out, so six numbers
// stand in the text and the third triple is missing.
TEST_F(SatDefinitionsTest, APlaneBelowVersion103IsRefusedInBothDirections) {
    CvSatSurfacePlane plane;
    plane.normal.z = 1.0;
    EXPECT_EQ(SatWrittenFields(plane, 102, 1001), "0 0 0 0 0 1 ");
}

// Values that differ from the defaults are set before reading, because an object may be read into
// twice: a field the old form lacks must be reset to what its absence means, not left as it was.
TEST_F(SatDefinitionsTest, OlderVersionsReadTheMeaningOfAbsentFields) {
    CvSatSurfaceCone cone;
    cone.uScale = 5.0;
    cone.reversed = true;
    DefinitionInput old("0 0 0 0 0 1 1 0 0 1 0 1 ", 102);
    ASSERT_EQ(cone.Read(old.in.input), 1000);
    EXPECT_EQ(cone.uScale, 1.0);
    EXPECT_FALSE(cone.reversed);
    EXPECT_EQ(cone.base.majorAxis.x, 1.0);
    EXPECT_EQ(cone.cosAngle, 1.0);
    // A scale of 5 is lost at 399, as the number is written only from version 400.
    cone.uScale = 5.0;
    EXPECT_EQ(SatWrittenFields(cone, 399), "0 0 0 0 0 1 1 0 0 1 I I 0 1 forward I I I I ");

    CvSatSurfaceSphere sphere;
    sphere.reverseV = true;
    // The pole is not reset as the flag is: the 1 set here is expected after a read whose text
    // holds only centre and radius.
    sphere.pole.z = 1.0;
    DefinitionInput ball("0 0 0 2 ", 102);
    ASSERT_EQ(sphere.Read(ball.in.input), 1000);
    EXPECT_FALSE(sphere.reverseV);
    EXPECT_EQ(sphere.pole.z, 1.0);
    EXPECT_EQ(sphere.radius, 2.0);
}

TEST_F(SatDefinitionsTest, RangesAndFlagsReadAsTheirFieldsSay) {
    // F is followed by the value of a finite bound, so F 0 F 1 is the range from 0 to 1; an
    // unbounded end is a lone I.
    DefinitionInput straight("1 2 3 0 0 1 F 0 F 1 ", 106);
    CvSatCurveStraight line;
    ASSERT_EQ(line.Read(straight.in.input), 1000);
    EXPECT_EQ(line.range.start.Get(), 0.0);
    EXPECT_EQ(line.range.end.Get(), 1.0);
    EXPECT_EQ(line.root.y, 2.0);

    // Numbers are given in order of opening braces: the first imppc takes 0 and its nested
    // myintcur 1, so { ref 1 } in the second must give the very same object. The flags stand once
    // as a word and otherwise as digits, 0 meaning forward.
    DefinitionInput image("{ imppc reversed { myintcur 1 } I I 1 } { imppc 0 { ref 1 } I I 0 } ",
                          700);
    CvSatSubtype* first = nullptr;
    CvSatSubtype* second = nullptr;
    ASSERT_EQ(image.in.input.ReadSubtype(first), 1000);
    ASSERT_EQ(image.in.input.ReadSubtype(second), 1000);
    const auto* one = static_cast<const CvSatSubtypeImpParcur*>(first);
    const auto* two = static_cast<const CvSatSubtypeImpParcur*>(second);
    ASSERT_TRUE(first->CanSafelyCastToType(CvSatTagSubtypeParcur));
    EXPECT_TRUE(one->firstSurface);
    EXPECT_TRUE(one->intcurve.reversed);
    EXPECT_FALSE(two->firstSurface);
    EXPECT_FALSE(two->intcurve.reversed);
    EXPECT_EQ(two->intcurve.subtype, one->intcurve.subtype);
}

TEST_F(SatDefinitionsTest, ExplicitParameterCurvesOwnDeepCopies) {
    // After the degree and the knot count 2 come the knots 0 and 1, each with multiplicity 1, then
    // the points (0, 0) and (1, 1), then the fit tolerance 0.5.
    DefinitionInput read("{ exppc nubs 1 open 2 0 1 1 1 0 0 1 1 0.5 0 plane 0 0 0 0 0 1 1 0 0 "
                         "forward_v I I I I } ",
                         1100);
    CvSatSubtype* subtype = nullptr;
    ASSERT_EQ(read.in.input.ReadSubtype(subtype), 1000);
    const auto& source = static_cast<const CvSatSubtypeExpParcur&>(*subtype);
    ASSERT_NE(source.curve, nullptr);
    ASSERT_NE(source.surface, nullptr);
    EXPECT_EQ(source.fitTolerance, 0.5);
    const std::string expected = SatWrittenFields(source, 1100);

    CvSatSubtype* copy = nullptr;
    ASSERT_EQ(source.MakeCopy(copy), 1000);
    const auto* copied = static_cast<const CvSatSubtypeExpParcur*>(copy);
    EXPECT_NE(copied->curve, source.curve);
    EXPECT_NE(copied->surface, source.surface);
    EXPECT_EQ(SatWrittenFields(*copied, 1100), expected);
    // Deleting the copy first and writing the source again shows that the two share no curve or
    // surface.
    delete copy;
    EXPECT_EQ(SatWrittenFields(source, 1100), expected);

    // A subtype without a surface must copy too, its null pointer staying null.
    CvSatSubtypeExpParcur bare;
    ASSERT_EQ(bare.MakeCopy(copy), 1000);
    EXPECT_EQ(static_cast<const CvSatSubtypeExpParcur*>(copy)->surface, nullptr);
    delete copy;

    // A copy that runs out of memory must hand back null, not a half-made object. The delete then
    // does nothing; in a run without a failure it releases the finished copy.
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
        CvSatSubtype* failed = nullptr;
        const long status = source.MakeCopy(failed);
        if (AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            EXPECT_EQ(failed, nullptr);
        }
        delete failed;
    });
    // At least three allocations are expected to fail in turn, which fits the subtype, its curve
    // and its surface.
    EXPECT_GE(failures, 3u);
}

} // namespace
