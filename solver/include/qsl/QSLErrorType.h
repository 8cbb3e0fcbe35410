#pragma once

// Last-error codes of the solver: one process-wide value for calls that name no live model, one
// value per model for everything else (the first error since construction or the last resolve).
enum QSLErrorType {
    QSL_NO_ERROR = 0,
    QSL_MODEL_NOT_CREATED = 1,
    QSL_UNKNOWN_MODEL = 2,
    QSL_CREATION_REFUSED = 3,
    // A coordinate or a value that is not a finite number.
    QSL_BAD_ARGUMENT = 4,
    QSL_DUPLICATE_PRIMITIVE = 5,
    QSL_PRIMITIVE_NOT_CREATED = 6,
    QSL_DIMENSION_NOT_ADDED = 7,
    QSL_COINCIDENCE_FAILED = 8,
    QSL_ALIGNMENT_CONFLICT = 9,
    QSL_TRACKERS_NOT_MERGED = 10,
    QSL_NOT_REMOVABLE = 11,
    QSL_UNKNOWN_OBJECT = 12,
    QSL_DUPLICATE_DIMENSION = 13,
    QSL_NO_SOLUTION = 14,
    QSL_SOLUTION_INCOMPLETE = 16,
    QSL_RULES_REFUSED = 17,
    QSL_CUT_OFF = 18,
};
