/*
 * Looks up fixed layouts by major version and sorts field type codes by value size and kind,
 * keeping no state. Version tests run in ascending order, so version 5 gets the row of 6 and
 * version 9 the last one.
 */
#include "simhost/RecordLayout.h"

#include <cstdlib>

namespace simhost {

FormatLayout FormatLayoutFor(int majorVersion) {
    if (majorVersion <= 6)
        return {32, -1, 34, -1, -1, 38};
    if (majorVersion == 7)
        return {32, 34, 36, -1, -1, 40};
    if (majorVersion == 8)
        return {18, 20, 22, 26, 28, 30};
    return {32, 34, 36, 40, 42, 44};
}

RecordLayout RecordLayoutFor(int majorVersion) {
    if (majorVersion <= 6)
        return {32, 2, 34};
    if (majorVersion <= 8)
        return {18, 2, 22};
    return {32, 4, 38};
}

size_t FieldValueSize(int16_t type) {
    // The sign is dropped here but not in the predicates below: type -4 has size 4, yet
    // IsTextField(-4) is false.
    switch (std::abs(type)) {
    case 1:
    case 4:
    case 5:
    case 8:
    case 9:
    case 14:
        return 4;
    case 2:
        return 2;
    case 3:
    case 7:
    case 10:
    case 11:
        return 10;
    default:
        return 0;
    }
}

bool IsTextField(int16_t type) {
    switch (type) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 14:
        return true;
    default:
        return false;
    }
}

bool IsRealField(int16_t type) {
    return type == 3 || type == 7 || type == 10 || type == 11;
}

} // namespace simhost
