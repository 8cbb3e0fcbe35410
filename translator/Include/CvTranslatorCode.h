#pragma once

// The file formats the translator names: the answer of file-type detection and the tag by which
// identifiers, notes and receptacles tell whose data they hold.

#include <cstdint>

class CvStdString;

enum CvTranslatorCode : std::int32_t {
    CvTranslatorNone = 0,
    CvTranslatorIges = 1,
    CvTranslatorVdafs = 2,
    CvTranslatorStep = 3,
    CvTranslatorSat = 4,
    // Files of the topology kit (".iw", and ".iwb" for its B-reps).
    CvTranslatorKit = 5,
    CvTranslatorIwp = 6,
    CvTranslator3dm = 7,
    CvTranslatorModel = 8,
    CvTranslatorPrt = 11,
};

// Guesses the format from the extension, the text from the last "." of the whole name on, in any
// letter case. 1000 with the code (CvTranslatorNone for an unknown extension); 1001 when the name
// has no "." (code unchanged); 1002 when the extension cannot be had.
long CvDetermineFileType(const CvStdString& fileName, CvTranslatorCode& code);
