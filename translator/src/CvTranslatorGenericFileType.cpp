/*
 * Picks a translator code from a file name by looking up its lower-cased extension in a fixed
 * table.
 */
#include "CvTranslatorCode.h"

#include "CvStdString.h"

#include <cctype>

namespace {

struct ExtensionGroup {
    CvTranslatorCode code;
    // Groups with fewer than three extensions leave null slots, which the search must skip.
    const char* extensions[3];
};

constexpr ExtensionGroup kGroups[] = {
    {CvTranslatorIges, {".igs", ".iges"}},
    {CvTranslatorVdafs, {".vda", ".vds", ".vdafs"}},
    {CvTranslatorStep, {".stp", ".ste", ".step"}},
    {CvTranslatorSat, {".sat"}},
    {CvTranslatorKit, {".iw", ".iwb"}},
    {CvTranslatorIwp, {".iwp"}},
    {CvTranslator3dm, {".3dm"}},
    {CvTranslatorModel, {".dlv", ".model", ".exp"}},
    {CvTranslatorPrt, {".prt"}},
};

} // namespace

long CvDetermineFileType(const CvStdString& fileName, CvTranslatorCode& code) {
    if (fileName.IsOkay() != 1000)
        return 1002;
    // Ends up at the last dot, so "part.v2.STEP" gives ".step" and CvTranslatorStep.
    unsigned dot = CvStdString::npos;
    for (unsigned i = 0; i < fileName.length(); ++i) {
        if (fileName[i] == '.')
            dot = i;
    }
    if (dot == CvStdString::npos)
        return 1001;

    CvStdString extension(fileName, dot, CvStdString::npos);
    if (extension.IsOkay() != 1000)
        return 1002;
    for (char& c : extension) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isupper(u))
            c = static_cast<char>(std::tolower(u));
    }

    // An unknown extension still returns 1000, with this code; 1001 is kept for names without a
    // dot.
    code = CvTranslatorNone;
    for (const ExtensionGroup& group : kGroups) {
        for (const char* known : group.extensions) {
            if (known && extension == known)
                code = group.code;
        }
    }
    return 1000;
}
