#pragma once

// The three generic arrays of a kit attribute, copied out, as the kit would store an attribute it
// does not know.

#include "IwAttribute.h"
#include "IwTA.h"

namespace sx::test {

struct GenericArrays {
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
};

inline GenericArrays ArraysOf(const IwAttribute& attribute) {
    GenericArrays arrays;
    for (unsigned long i = 0; i < attribute.GetNumLongElements(); ++i)
        arrays.longs.Add(attribute.GetLongElementsAddress()[i]);
    for (unsigned long i = 0; i < attribute.GetNumDoubleElements(); ++i)
        arrays.doubles.Add(attribute.GetDoubleElementsAddress()[i]);
    for (unsigned long i = 0; i < attribute.GetNumCharacterElements(); ++i)
        arrays.characters.Add(attribute.GetCharacterElementsAddress()[i]);
    return arrays;
}

} // namespace sx::test
