/*
 * Rebuilds an attribute from its identifier and three plain arrays of longs, doubles and
 * characters. CvTSLibCreateAttributeWithStatus bundles the arguments into a Request and picks a
 * maker by identifier. Makers that need a fixed number of elements check the count before
 * indexing, then construct the attribute and fill in its payload. Failures travel back as a
 * status, which CvTSLibCreateAttribute drops.
 */
#include "CvTSLibAttributes.h"

#include "CvTSLibShared.h"

#include "IwGenericAttribute.h"
#include "IwLongAttribute.h"

#include <climits>

namespace {

// The identifier under which the factory keeps the markup and identifier payloads generically.
constexpr unsigned long kGenericKeepingId = 103;

// The arguments every rebuilt attribute is made from.
struct Request {
    // The context and the arrays are held by reference, so a Request must not outlive the call
    // that built it.
    const IwContext& context;
    unsigned long attributeId;
    IwAttributeBehaviorType behavior;
    const IwTA<long>& longs;
    const IwTA<double>& doubles;
    const IwTA<char>& characters;
};

// The continuing check that an array holds exactly the count the identifier needs.
long CheckCount(unsigned long count, unsigned long expected, unsigned line) {
    // The line comes from the caller, so a report points at the maker whose count was wrong and
    // not at this helper.
    return cv_assert2(count == expected, kTSLibGenericSourceFile, line, 1005);
}

CvStdString TextOf(const IwTA<char>& characters) {
    // The length is passed along, so the array needs no terminator; an empty array gives an empty
    // string.
    return CvStdString(characters.GetData(), static_cast<unsigned>(characters.GetSize()));
}

// A form number outside the range of unsigned becomes 0, which no form is.
unsigned FormOf(long value) {
    // The sign is tested first, because a negative value cast to unsigned long would turn into a
    // huge one. So -1 gives 0, while 5001 stays 5001.
    return value < 0 || static_cast<unsigned long>(value) > UINT_MAX ? 0u
                                                                     : static_cast<unsigned>(value);
}

// Makes a T for the request (with its identifier and behaviour) and lets fill set its payload.
template <class T, class Fill> long Make(const Request& r, IwAttribute*& out, Fill&& fill) {
    return CvTSLibMakeAttribute<T>(r.context, out, fill, r.attributeId, r.behavior);
}

long MakeString(const Request& r, IwAttribute*& out) {
    return Make<CvTSLibStringAttribute>(
        r, out, [&](CvTSLibStringAttribute& made) { return made.SetValue(TextOf(r.characters)); });
}

// Copies the kit's array into the vector type that the attribute takes, and checks after each
// element so that a failed growth ends the copying at once.
long MakeLongs(const Request& r, IwAttribute*& out) {
    CvStdVector<long> values;
    for (unsigned long i = 0; i < r.longs.GetSize(); ++i) {
        values.push_back(r.longs[i]);
        if (values.IsOkay() != 1000)
            return 1002;
    }
    return Make<CvTSLibLongsAttribute>(
        r, out, [&](CvTSLibLongsAttribute& made) { return made.SetValue(values); });
}

long MakeIgesDoubles(const Request& r, IwAttribute*& out) {
    // Exactly one long is needed, the form number; the doubles may be of any count.
    long status = CheckCount(r.longs.GetSize(), 1, __LINE__);
    if (status != 1000)
        return status;
    CvStdVector<double> values;
    for (unsigned long i = 0; i < r.doubles.GetSize(); ++i) {
        values.push_back(r.doubles[i]);
        if (values.IsOkay() != 1000)
            return 1002;
    }
    return Make<CvTSLibIgesDoublesAttribute>(r, out, [&](CvTSLibIgesDoublesAttribute& made) {
        // A form that FormOf turned into 0 is refused by SetValue, whose range starts at 5000, so
        // a bad number ends as a status and not as a wrong form.
        return made.SetValue(FormOf(r.longs[0]), values);
    });
}

long MakeTransform(const Request& r, IwAttribute*& out) {
    // SetTransform receives a bare pointer and cannot know the array's length, so the count has to
    // be right before it is called. The order is nine rotation values, row by row, then three of
    // translation.
    const long status = CheckCount(r.doubles.GetSize(), 12, __LINE__);
    if (status != 1000)
        return status;
    return Make<CvTSLibTransformAttribute>(r, out, [&](CvTSLibTransformAttribute& made) {
        made.SetTransform(r.doubles.GetData());
        // SetTransform returns nothing, so the lambda supplies the success status itself, as a
        // long like the other payload setters.
        return 1000L;
    });
}

long MakeLabel(const Request& r, IwAttribute*& out) {
    // The one long is the subscript that goes with the text. The text may have any length.
    const long status = CheckCount(r.longs.GetSize(), 1, __LINE__);
    if (status != 1000)
        return status;
    return Make<CvTSLibStringAndIntAttribute>(r, out, [&](CvTSLibStringAndIntAttribute& made) {
        return made.SetValue(TextOf(r.characters), r.longs[0]);
    });
}

long MakeDouble(const Request& r, IwAttribute*& out) {
    const long status = CheckCount(r.doubles.GetSize(), 1, __LINE__);
    if (status != 1000)
        return status;
    return Make<CvTSLibDoubleAttribute>(
        r, out, [&](CvTSLibDoubleAttribute& made) { return made.SetValue(r.doubles[0]); });
}

// Stores the three arrays as they are, with no count check. The attribute is made under
// kGenericKeepingId and not under the identifier of the request.
long MakeGeneric(const Request& r, IwAttribute*& out) {
    return CvTSLibMakeAttribute<IwGenericAttribute>(
        r.context, out,
        [&](IwGenericAttribute& made) {
            return made.SetElements(r.longs, r.doubles, r.characters);
        },
        kGenericKeepingId, r.behavior);
}

long MakeLong(const Request& r, IwAttribute*& out) {
    const long status = CheckCount(r.longs.GetSize(), 1, __LINE__);
    if (status != 1000)
        return status;
    // The value goes in as a constructor argument, so there is no payload left to set afterwards.
    return CvTSLibMakeAttribute<IwLongAttribute>(r.context, out, kTSLibNoPayload, r.attributeId,
                                                 r.behavior, r.longs[0]);
}

} // namespace

long CvTSLibCreateAttributeWithStatus(const IwContext& context, unsigned long attributeId,
                                      IwAttributeBehaviorType behavior, const IwTA<long>& longs,
                                      const IwTA<double>& doubles, const IwTA<char>& characters,
                                      IwAttribute*& out) {
    // Cleared first, so that an identifier without a maker leaves a null result.
    out = nullptr;
    const Request request{context, attributeId, behavior, longs, doubles, characters};
    switch (attributeId) {
    case CvTSLibNameId:
    case CvTSLibCommentId:
        return MakeString(request, out);
    case CvTSLibLevelId:
        return MakeLongs(request, out);
    case CvTSLibIgesDoublesId:
        return MakeIgesDoubles(request, out);
    case CvTSLibTransformId:
        return MakeTransform(request, out);
    case CvTSLibLabelId:
        return MakeLabel(request, out);
    case CvTSLibLineWeightId:
    case CvTSLibPlaneDisplaySizeId:
        return MakeDouble(request, out);
    case CvTSLibMarkupId:
    case CvTSLibIdentifierId:
        return MakeGeneric(request, out);
    case CvTSLibLineFontId:
    case CvTSLibBlankedId:
    case CvTSLibExplodedId:
    case CvTSLibAnnotationId:
        return MakeLong(request, out);
    default:
        // An unknown identifier is not an error. A caller must therefore test out as well as the
        // status, since 1000 can come with no attribute.
        return 1000;
    }
}

// Without the status, an identifier that has no maker cannot be told from a failure that left no
// attribute. Callers who need the difference use CvTSLibCreateAttributeWithStatus.
IwAttribute* CvTSLibCreateAttribute(const IwContext& context, unsigned long attributeId,
                                    IwAttributeBehaviorType behavior, const IwTA<long>& longs,
                                    const IwTA<double>& doubles, const IwTA<char>& characters) {
    IwAttribute* attribute = nullptr;
    CvTSLibCreateAttributeWithStatus(context, attributeId, behavior, longs, doubles, characters,
                                     attribute);
    return attribute;
}
