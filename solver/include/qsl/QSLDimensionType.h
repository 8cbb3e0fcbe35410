#pragma once

// The relation of a dimension's value; QslDimension::DimensionTypeSigns holds the sign of each.
enum QSLDimensionType {
    // "//": a reference that reports the measured value; the dimension is disabled.
    QSL_REFERENCE = 0,
    // "==": an equality that only the condition pass switches on.
    QSL_EQUAL_BY_CONDITION = 1,
    // "=": an equality solved directly.
    QSL_EQUAL = 2,
    // ">", ">=": lower bounds.
    QSL_GREATER = 3,
    QSL_GREATER_OR_EQUAL = 4,
    // "<", "<=": upper bounds.
    QSL_LESS = 5,
    QSL_LESS_OR_EQUAL = 6,
    // "~": equal to another dimension, or by value an enabled equality.
    QSL_EQUIVALENT = 7,
};
