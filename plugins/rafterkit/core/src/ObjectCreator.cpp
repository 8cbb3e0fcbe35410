/*
 * Makes the framing members as host plug-in objects of one kind, "FramingMember", told apart by a
 * kind word and the values in their parameter record. A creator method passes its origin, rotation
 * and a field-writing function to Make, which inserts the object, finds its record and then runs
 * the function on it. Fields are addressed by fixed numbers and written as a stated type, so
 * numbers and types here have to match the record format. The methods return the new object's
 * handle, or 0 when no object with a parameter record came about; a single field that can't be
 * written doesn't change that result.
 */
#include "ObjectCreator.h"

#include "AttachedRecord.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PString.h"
#include "RecordFieldValue.h"
#include "VectorAngleHelpers.h"

#include <cstring>
#include <string_view>

namespace ObjectCreator {
namespace {

constexpr int16_t kRecordType = 48;
// Field types as the record states them. Reading a field as another type fails, and WriteField
// then skips it without a report, so a wrong constant shows up as a value that never arrives.
constexpr int16_t kIntegerField = 1;
constexpr int16_t kRealField = 3;
constexpr int16_t kLengthField = 7;
constexpr int16_t kTextField = 8;
// Goes into field 20 of each member, the one integer field written here.
constexpr int32_t kMemberFormatVersion = 1150;

// Inserts a "FramingMember" object; record receives its parameter record.
// 0 when none was created or it carries no parameter record (it then stays).
intptr_t InsertFramingMember(intptr_t& record, const Vector2D& origin, double rotation) {
    // The host takes the name as a length-prefixed Pascal string, hence the conversion.
    unsigned char name[64] = {};
    CStringToPString("FramingMember", name, sizeof name);
    HostGetPluginFormat(gHostCallback, HostAddress(name), 0);
    const intptr_t object =
        HostCreatePluginObject(gHostCallback, HostAddress(name), HostAddress(origin), rotation);
    if (object == 0)
        return 0;
    // Walks the objects attached to the new one. The type is tested first, so AttachedRecord is
    // asked about records alone, and the format test passes over records that are not the
    // parameter record. When the loop runs out, record is 0.
    for (record = HostGetFirstAuxObject(gHostCallback, object); record != 0;
         record = HostGetNextObject(gHostCallback, record)) {
        if (HostGetObjectType(gHostCallback, record) == kRecordType &&
            AttachedRecord(record).IsParameterFormat())
            return object;
    }
    return 0;
}

// Writes one field: read it as the stated type (which fails for another type
// or a number beyond the record), store the value, write it back. A field
// that cannot be written is left as it was.
template <class Store>
void WriteField(AttachedRecord& record, int field, int16_t type, Store store) {
    RecordFieldValue value(type, 0, 0);
    // The read comes first because it settles whether the field exists with this type; the store
    // then replaces the value read. If either fails, nothing is written back.
    if (record.GetFieldValue(field, value) && store(value))
        record.SetFieldValue(field, value);
}

// The member's fields, written in the order they are added.
class MemberFields {
public:
    // Each call writes at once and returns the object itself, so a chain of calls writes its
    // fields from left to right.
    explicit MemberFields(intptr_t record) : record_(record) {}

    // The text is passed with its length, so the view need not end in a NUL.
    MemberFields& Text(int field, std::string_view text) {
        WriteField(record_, field, kTextField,
                   [&](RecordFieldValue& v) { return v.SetText(text.data(), text.size()); });
        return *this;
    }
    MemberFields& Real(int field, double value) { return Value(field, kRealField, value); }
    MemberFields& Length(int field, double value) { return Value(field, kLengthField, value); }
    MemberFields& Version() {
        WriteField(record_, 20, kIntegerField,
                   [](RecordFieldValue& v) { return v.SetInteger(kMemberFormatVersion); });
        return *this;
    }
    // Fields 3, 1 and 2, with which every member starts.
    MemberFields& Head(const char* kind, double width, double depth) {
        return Text(3, kind).Length(1, width).Length(2, depth);
    }

private:
    // Real and length fields both hold a double and differ just in the type that WriteField reads
    // them as.
    MemberFields& Value(int field, int16_t type, double value) {
        WriteField(record_, field, type, [&](RecordFieldValue& v) { return v.SetReal(value); });
        return *this;
    }

    AttachedRecord record_;
};

// Inserts the member and hands its fields to write; the member or 0.
template <class Write> intptr_t Make(const Vector2D& origin, double rotation, Write write) {
    // Filled by InsertFramingMember; it is valid once the returned object is not 0, which is why
    // the fields are built after the test.
    intptr_t record = 0;
    const intptr_t object = InsertFramingMember(record, origin, rotation);
    if (object == 0)
        return 0;
    MemberFields fields(record);
    // Runs before Make returns, so the callers' functions can safely capture their arguments by
    // reference.
    write(fields);
    return object;
}

// Cut words are written up to their terminating NUL.
std::string_view CutWord(const char* cutKind) {
    // A null word becomes empty text, as strlen must not be given a null pointer.
    return cutKind == nullptr ? std::string_view()
                              : std::string_view(cutKind, std::strlen(cutKind));
}

// Fields 3, 1, 2 and then 9, 15, 16, 20: the members with two end angles.
intptr_t MakeAngledMember(const char* kind, const Vector2D& origin, double length, double rotation,
                          double width, double depth, double startAngle, double endAngle) {
    // Shared by purlins, plates, beams and trimmers, which differ in the kind word and in how
    // their length, rotation and angles are found.
    return Make(origin, rotation, [&](MemberFields& f) {
        f.Head(kind, width, depth)
            .Length(9, length)
            .Real(15, startAngle)
            .Real(16, endAngle)
            .Version();
    });
}

} // namespace

// The direction from start to end, measured against the x axis with y negated: a member running
// from (0, 0) to (0, 5) has the direction (0, 1) and is measured as (0, -1). Swapping the ends
// turns the member round.
double MemberRotation(const Vector2D& start, const Vector2D& end) {
    const Vector2D u = (end - start).Normalized();
    return FullAngleBetween2D(Vector2D(1, 0), Vector2D(u.x, -u.y));
}

intptr_t CDxNormalObjectCreator::CreateRafter(const Vector2D& origin, double rotation, double width,
                                              double depth, double pitch, double valueA,
                                              double length, double cutLength, double angleC,
                                              double angleD, const char* cutKind,
                                              double secondCutDepth, double valueE, double valueF) {
    // The fields are not in argument order: the two angles come before the cut word in the call
    // but go to 13 and 14, after the cut fields 11 and 12. Fields 17 and 18 follow the version and
    // are written for rafters alone.
    return Make(origin, rotation, [&](MemberFields& f) {
        f.Head("rafter", width, depth)
            .Real(7, pitch)
            .Length(8, valueA)
            .Length(9, length)
            .Length(10, cutLength)
            .Text(11, CutWord(cutKind))
            .Length(12, secondCutDepth)
            .Real(13, angleC)
            .Real(14, angleD)
            .Version()
            .Length(17, valueE)
            .Length(18, valueF);
    });
}

intptr_t CDxNormalObjectCreator::CreatePurlin(const Vector2D& origin, double length,
                                              double rotation, double width, double depth,
                                              double startAngle, double endAngle) {
    return MakeAngledMember("purlin", origin, length, rotation, width, depth, startAngle, endAngle);
}

intptr_t CDxNormalObjectCreator::CreateRidge(const Vector2D& origin, double length, double rotation,
                                             double width, double depth, double pitch) {
    return Make(origin, rotation, [&](MemberFields& f) {
        // A ridge has no end cuts, but it writes the same fields as a hip or valley, with zeros
        // and "Square", so none of them keeps the value a new object starts with.
        f.Head("ridge", width, depth)
            .Real(7, pitch)
            .Length(8, 0)
            .Length(9, length)
            .Length(10, 0)
            .Text(11, "Square")
            .Length(12, 0)
            .Real(13, 0)
            .Real(14, 0)
            .Version();
    });
}

intptr_t CDxNormalObjectCreator::CreatePlate(const Vector2D& origin, double length, double rotation,
                                             double width, double depth, double startAngle,
                                             double endAngle) {
    // Same fields and order as a purlin; the kind word alone tells the two apart.
    return MakeAngledMember("plate", origin, length, rotation, width, depth, startAngle, endAngle);
}

intptr_t CDxNormalObjectCreator::CreateBeam(const Vector2D& start, const Vector2D& end,
                                            double width, double depth, double startAngle,
                                            double endAngle) {
    // Beams are given by their two ends, so length and rotation are worked out here: (0, 0) to
    // (3000, 4000) gives a length of 5000. The start is the origin, so startAngle belongs to that
    // end.
    return MakeAngledMember("beam", start, (end - start).Length(), MemberRotation(start, end),
                            width, depth, startAngle, endAngle);
}

intptr_t CDxNormalObjectCreator::CreateHipValley(const Vector2D& origin, double rotation,
                                                 double width, double depth, double pitch,
                                                 double valueA, double length, double cutLength,
                                                 double angleC, double angleD, const char* cutKind,
                                                 double secondCutDepth) {
    // The rafter's fields without 17 and 18; keep the two lists in step when a shared field
    // changes.
    return Make(origin, rotation, [&](MemberFields& f) {
        f.Head("hipvalley", width, depth)
            .Real(7, pitch)
            .Length(8, valueA)
            .Length(9, length)
            .Length(10, cutLength)
            .Text(11, CutWord(cutKind))
            .Length(12, secondCutDepth)
            .Real(13, angleC)
            .Real(14, angleD)
            .Version();
    });
}

intptr_t CDxNormalObjectCreator::CreateTrimmer(const Vector2D& origin, double length,
                                               double rotation, double width, double depth) {
    // The end angles are written as 0 rather than left out, which gives square ends whatever the
    // record's defaults are.
    return MakeAngledMember("trimmer", origin, length, rotation, width, depth, 0, 0);
}

} // namespace ObjectCreator
