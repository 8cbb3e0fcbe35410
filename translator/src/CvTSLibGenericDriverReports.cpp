/*
 * Sets up and tears down the converter, forwards the tolerances and writes the options and counts
 * to the message log. The options are read from the receptacle at the moment they are reported.
 * The counts are those that the Create and Convert methods raise as entities pass through, so they
 * are complete only after that work is done. Logging stops at the first status other than 1000,
 * which becomes the result.
 */
#include "CvNlibToTSLib.h"

#include "CvTSLibReceptacle.h"
#include "CvTSLibShared.h"

#include "IwAssembly.h"

#include <cstdio>
#include <cstring>

namespace {

// Option names this long or longer do not fit the option line.
constexpr std::size_t kOptionNameLimit = 90;

} // namespace

CvNlibToTSLib::CvNlibToTSLib(const IwContext& context, CvAbstractMessageLogger& logger,
                             CvTSLibReceptacleInterface& receptacle)
    : m_converter(context, logger), m_context(context), m_logger(logger), m_receptacle(receptacle) {
    // A starting value that SetUVTolerance can replace; the 3D tolerance is left as the converter
    // has it.
    m_converter.SetUVTolerance(1e-6);
}

CvNlibToTSLib::~CvNlibToTSLib() {
    // Gives back the references that ConvertAssembly took with AddUser, including those for
    // assemblies whose conversion broke off halfway.
    for (unsigned long i = 0; i < m_keptAssemblies.GetSize(); ++i)
        m_keptAssemblies[i]->RemoveUser();
}

long CvNlibToTSLib::Set3DTolerance(double tolerance) {
    return m_converter.Set3DTolerance(tolerance);
}

long CvNlibToTSLib::SetUVTolerance(double tolerance) {
    return m_converter.SetUVTolerance(tolerance);
}

long CvNlibToTSLib::ReportOnOffOption(const char* name, bool on) {
    if (const long status = cv_assert2(std::strlen(name) < kOptionNameLimit,
                                       kTSLibGenericSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    // The fixed text takes at most nine characters, namely four blanks, a colon with a blank, and
    // Off, plus the final null. The longest accepted name has 89, which makes 99 of the 106
    // available.
    char line[kOptionNameLimit + 16];
    std::snprintf(line, sizeof line, "    %s: %s", name, on ? "On" : "Off");
    return m_logger.Send(CvSeverityInfo, line);
}

long CvNlibToTSLib::ReportOptions() {
    long status = m_logger.Send(CvSeverityInfo, "CvNlibToTSLib options selected:");
    const struct {
        const char* name;
        bool on;
    } kinds[] = {{"Points", m_receptacle.ShouldMakePoints()},
                 {"Curves", m_receptacle.ShouldMakeCurves()},
                 {"Surfaces", m_receptacle.ShouldMakeSurfaces()},
                 {"BReps", m_receptacle.ShouldMakeBreps()}};
    for (const auto& kind : kinds) {
        if (status != 1000)
            return status;
        status = ReportOnOffOption(kind.name, kind.on);
    }
    if (status != 1000)
        return status;
    const char* const choices[] = {
        "    Create IwAssembly/IwAssemblyInstance objects",
        m_receptacle.ShouldAllSurfacesBeBreps() ? "    Making untrimmed surfaces into BReps" : "",
        m_receptacle.ShouldAllSolidsBeSolids() ? "    Making solids into single BReps"
                                               : "    Making solid faces into unconnected BReps",
        m_receptacle.ShouldMakeComponentsOfFailedTrim() ? "    Make components of failed trims"
                                                        : "",
        m_receptacle.ShouldMakeFacesOfFailedBrep() ? "    Make faces of failed B-reps" : "",
        m_receptacle.ShouldPassExtendedCurves() ? "    Extended curve interface on" : ""};
    for (const char* line : choices) {
        // An entry without text for the present setting gets no line in the log.
        if (*line == '\0')
            continue;
        if (status = m_logger.Send(CvSeverityInfo, line); status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibToTSLib::ReportCounts() {
    const struct {
        const char* format;
        int found;
        int created;
    } kinds[] = {
        {"Points:           %7d found %7d created %7d failed", m_counts.pointsFound,
         m_counts.pointsCreated},
        {"Coordinate Systems%7d found %7d created %7d failed", m_counts.systemsFound,
         m_counts.systemsCreated},
        {"Curves:           %7d found %7d created %7d failed", m_counts.curvesFound,
         m_counts.curvesCreated},
        {"Surfaces:         %7d found %7d created %7d failed", m_counts.surfacesFound,
         m_counts.surfacesCreated},
        {"Trimmed Surfaces: %7d found %7d created %7d failed", m_counts.trimmedFound,
         m_counts.trimmedCreated},
        {"Breps:            %7d found %7d created %7d failed", m_counts.brepsFound,
         m_counts.brepsCreated},
    };
    for (const auto& kind : kinds) {
        char line[96];
        // There is no counter for failures: 12 found and 9 created are printed as 3 failed. Each
        // format must take three int values in this order. The labels have 18 characters and the
        // words between the numbers 23, so even three numbers of 11 characters make 74, which fits
        // the line.
        std::snprintf(line, sizeof line, kind.format, kind.found, kind.created,
                      kind.found - kind.created);
        if (const long status = m_logger.Send(CvSeverityInfo, line); status != 1000)
            return status;
    }
    return 1000;
}
