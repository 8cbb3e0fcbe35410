/*
 * Collects reported errors in one list shared by the whole program, in order of arrival, until
 * ClearErrorReports empties it.
 */
#include "iwos_ErrorMessage.h"

namespace {

std::vector<nmtlib::ErrorReport>& Reports() {
    static std::vector<nmtlib::ErrorReport> reports;
    return reports;
}

} // namespace

void iwos_ErrorMessage(long code, const char* file, unsigned long line, const char* text) {
    // A null file becomes an empty string, while a null text leaves the optional unset.
    nmtlib::ErrorReport report{code, file ? file : "", line, std::nullopt};
    if (text)
        report.text = text;
    Reports().push_back(std::move(report));
}

namespace nmtlib {

const std::vector<ErrorReport>& ErrorReports() {
    return Reports();
}

void ClearErrorReports() {
    Reports().clear();
}

} // namespace nmtlib
