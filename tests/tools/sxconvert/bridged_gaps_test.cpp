// Gaps and jumps that IGES files leave and the converter closes. The writer puts straights across
// gaps outside the trim loops' bound of model-space curves: between the members of a free
// composite curve, between the pieces of a curve that jumps at a knot, between the pieces of a
// B-rep's edge curve, and between the members of a trim loop's parameter-space curve where they
// end off the surface's domain; the reader joins the segments of a parametric spline that jump
// halfway; the kit's trim loops bridge the gaps of their curves. Within the bound of the curve's
// (or the loop's) size each object is converted with one warning that gives the count and the
// widest; a wider gap refuses the object with its reason; a gap within the file's resolution (the
// writer's twenty of them) is left as it is, silently.

#include "converter_run.h"
#include "cv_temp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using sx::test::kFixtures;
using sx::test::ProgramRun;
using sx::test::RunConverter;

// The number of entities of type in an IGES text: the first of each entity's two directory
// lines starts with its type.
unsigned CountEntities(const std::string& iges, int type) {
    std::istringstream lines(iges);
    unsigned count = 0;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() <= 72 || line[72] != 'D')
            continue;
        int found = 0;
        if (first && std::sscanf(line.c_str(), "%d", &found) == 1 && found == type)
            ++count;
        first = !first;
    }
    return count;
}

// A copy of the fixture named with from replaced by to in the parameter data line that holds it,
// which keeps its 64 columns of data.
std::string FixtureWith(const char* fixture, const std::string& from, const std::string& to) {
    std::istringstream lines(CvReadWholeFile(kFixtures + fixture));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(from);
        if (at != std::string::npos && at + from.size() <= 64) {
            std::string data = line.substr(0, 64).replace(at, from.size(), to);
            data.resize(64, ' ');
            line = data + line.substr(64);
        }
        text += line + "\n";
    }
    return CvWriteTempFile(std::string("varied_") + fixture, text);
}

TEST(BridgedGaps, IgesGapsAreClosedWithinTheirBoundOnly) {
    struct Row {
        const char* fixture;
        const char* from; // the fixture as it is when null; else with from replaced by to
        const char* to;
        const char* logged; // the warning, or the reason a refused object is not written
        int straights;      // lines (110) in the file written; -1: refused, nothing written
    };
    for (const Row& row : {
             Row{"iges_free_composite_gap.igs", "0.055", "0.00001", nullptr, 2},
             Row{"iges_free_composite_gap.igs", nullptr, nullptr,
                 "Warning: A curve is written with 1 gap between its pieces bridged by straights, "
                 "the widest 0.055 across (tolerance 1e-06)",
                 3},
             Row{"iges_free_composite_gap.igs", "0.055", "0.1",
                 "Error:   Unable to write curve 1 of the file: a gap of 0.1 between the pieces of "
                 "a curve is wider than the 0.0707",
                 -1},
             Row{"iges_nurbs_jump.igs", nullptr, nullptr,
                 "Warning: A curve is written with 1 gap between its pieces bridged by straights, "
                 "the widest 0.055 across (tolerance 1e-06)",
                 1},
             Row{"iges_nurbs_jump.igs", "0.055", "0.1",
                 "Error:   Unable to write curve 1 of the file: a gap of 0.1 between the pieces of "
                 "a curve is wider than the 0.0707",
                 -1},
             Row{"iges_cube_edge_gap.igs", nullptr, nullptr,
                 "Warning: A B-rep is written with 1 gap between the pieces of its curves bridged "
                 "by straights, the widest 0.003 across (tolerance 1e-05)",
                 14},
             Row{"iges_cube_edge_gap.igs", "0.4985", "0.49",
                 "Error:   Unable to write B-rep 1 of the file: a gap of 0.0115 between the pieces "
                 "of a curve is wider than the 0.00501",
                 -1},
             // The gap's ends lie off the domain: 0.005 of the parameters on a 10 by 10 patch.
             Row{"iges_uv_gap_off_domain.igs", nullptr, nullptr,
                 "Warning: A trimmed surface is written with 1 gap between the curves of its trim "
                 "loops bridged by straights, the widest 0.050",
                 4},
             Row{"iges_uv_gap_off_domain.igs", "0.205", "0.22",
                 "Error:   Unable to write trimmed surface 1 of the file: a gap of 0.200", -1},
             Row{"iges_spline_jump.igs", "0.055", "0.0000001", nullptr, 0},
             Row{"iges_spline_jump.igs", nullptr, nullptr,
                 "Warning: Parametric spline curve 1: 1 jump between its segments closed by "
                 "meeting halfway, the widest 0.055 across (tolerance 1e-06)",
                 0},
             Row{"iges_spline_jump.igs", "0.055", "0.1",
                 "Error:   Parametric spline curve refused: a segment starts 0.1 from the end of "
                 "the one before, more than the 0.070",
                 -1},
         }) {
        SCOPED_TRACE(std::string(row.fixture) + " " + (row.to ? row.to : ""));
        const std::string input =
            row.from ? FixtureWith(row.fixture, row.from, row.to) : kFixtures + row.fixture;
        const std::string output = CvTempPath("bridged_gaps.igs");
        const std::string log = CvTempPath("bridged_gaps.log");
        std::remove(output.c_str());
        const ProgramRun run = RunConverter({"--log", log, input, output});
        const std::string logged = CvReadWholeFile(log);
        if (row.straights < 0) {
            EXPECT_EQ(run.exitStatus, 1) << run.out;
            EXPECT_NE(run.err.find("no output written"), std::string::npos) << run.err;
        } else {
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_NE(run.out.find(row.logged ? "messages: 1 warnings, 0 errors"
                                              : "messages: 0 warnings, 0 errors"),
                      std::string::npos)
                << run.out;
            EXPECT_EQ(static_cast<int>(CountEntities(CvReadWholeFile(output), 110)), row.straights);
        }
        if (row.logged) {
            EXPECT_NE(logged.find(row.logged), std::string::npos) << logged;
        }
    }
}

// The kit's trim loops bridge the gaps of a loop's parameter-space curve by lines in the
// parameters within the loop's bound only: the face is made with one warning and an edge more
// than its curves, or the trimmed surface is refused with the reason; a loop whose curves meet is
// made silently.
TEST(BridgedGaps, KitLoopGapsAreBridgedWithinTheLoopsBoundOnly) {
    struct Row {
        const char* to; // the fixture as it is when null; else with its gap's end moved to
        const char* logged;
        int coedges; // in the SAT file written; -1: refused, nothing written
    };
    for (const Row& row : {
             Row{"0.2", nullptr, 3},
             Row{nullptr,
                 "Warning:     A trimmed surface is made into a face with 1 gap between the curves "
                 "of its trim loops bridged by straights, the widest 0.05 across (tolerance 1e-06)",
                 4},
             Row{"0.22",
                 "Warning:     A trim loop is left open: a gap of 0.2 between the curves of a trim "
                 "loop is wider than the 0.05",
                 -1},
         }) {
        SCOPED_TRACE(row.to ? row.to : "as it is");
        const char* fixture = "iges_uv_gap_off_domain.igs";
        const std::string input =
            row.to ? FixtureWith(fixture, "0.205", row.to) : kFixtures + fixture;
        const std::string output = CvTempPath("kit_bridged_gaps.sat");
        const std::string log = CvTempPath("kit_bridged_gaps.log");
        std::remove(output.c_str());
        const ProgramRun run = RunConverter({"--kit", "--log", log, input, output});
        const std::string logged = CvReadWholeFile(log);
        if (row.coedges < 0) {
            EXPECT_EQ(run.exitStatus, 1) << run.out;
        } else {
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_NE(run.out.find(row.logged ? "messages: 1 warnings, 0 errors"
                                              : "messages: 0 warnings, 0 errors"),
                      std::string::npos)
                << run.out;
            const std::string sat = CvReadWholeFile(output);
            int coedges = 0;
            for (std::size_t at = sat.find(" coedge $"); at != std::string::npos;
                 at = sat.find(" coedge $", at + 1))
                ++coedges;
            EXPECT_EQ(coedges, row.coedges) << sat;
        }
        if (row.logged) {
            EXPECT_NE(logged.find(row.logged), std::string::npos) << logged;
        }
    }
}

} // namespace
