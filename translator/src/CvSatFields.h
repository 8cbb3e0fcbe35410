#pragma once

// One spelling of a record's fields for both directions: a record class lists its fields once,
// in file order and under their version conditions, and that list reads them from an input
// through CvSatFieldReader or writes them to an output through CvSatFieldWriter. The first
// status other than 1000 ends the list: every later field is left alone.

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineCurve.h"
#include "CvSatBSplineSurface.h"
#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatOwned.h"
#include "CvSatRecordSupport.h"
#include "CvSatRenumberer.h"
#include "CvSatSurfaceBase.h"
#include "CvSatValues.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <cstddef>
#include <initializer_list>

class CvSatSubtype;

// Whether the data of base class B of record takes the rest of its subtype at version, so that
// the fields a derived class lists after it are part of that rest and not in the file on their
// own.
template <class B, class Record> bool CvSatBaseTakesRest(const Record& record, unsigned version) {
    if constexpr (requires(const B& base) { base.TakesRestOfSubtype(version); })
        return static_cast<const B&>(record).TakesRestOfSubtype(version);
    else
        return false;
}

class CvSatFieldReader {
public:
    static constexpr bool kReading = true;

    explicit CvSatFieldReader(CvSatAbstractInput& input) : m_input(input) {}

    unsigned Version() const { return m_input.GetVersion(); }
    long Status() const { return m_status; }

    CvSatFieldReader& Pointer(int& value) {
        return Then([&] { return m_input.ReadPointer(value); });
    }
    CvSatFieldReader& Int(int& value) {
        return Then([&] { return m_input.ReadInt(value); });
    }
    CvSatFieldReader& Real(double& value) {
        return Then([&] { return m_input.ReadReal(value); });
    }
    // An integer that may stand here; present tells whether it did.
    template <std::size_t N> CvSatFieldReader& Reals(double (&values)[N]) {
        for (double& value : values)
            Real(value);
        return *this;
    }
    CvSatFieldReader& Word(CvStdString& word) {
        return Then([&] { return m_input.ReadWord(word); });
    }
    CvSatFieldReader& Id(CvStdString& word) {
        return Then([&] { return m_input.ReadId(word); });
    }
    CvSatFieldReader& String(CvStdString& text) {
        return Then([&] { return m_input.ReadString(text); });
    }
    CvSatFieldReader& Logical(bool& value, const char* falseWord, const char* trueWord) {
        return Then([&] { return m_input.ReadLogical(value, falseWord, trueWord); });
    }
    // A logical "F" or "T" and, when it is true, the reals that it announces.
    template <std::size_t N> CvSatFieldReader& OptionalReals(bool& present, double (&values)[N]) {
        Logical(present, "F", "T");
        return Active() && present ? Reals(values) : *this;
    }
    CvSatFieldReader& Position(CvSatPosition& value) {
        return Then([&] { return m_input.ReadPosition(value); });
    }
    CvSatFieldReader& Vector(CvSatVector& value) {
        return Then([&] { return m_input.ReadVector(value); });
    }
    CvSatFieldReader& UnitVector(CvSatUnitVector& value) {
        return Then([&] { return m_input.ReadUnitVector(value); });
    }
    CvSatFieldReader& Interval(CvSatInterval& value) {
        return Then([&] { return m_input.ReadInterval(value); });
    }
    CvSatFieldReader& Subtype(CvSatSubtype*& subtype) {
        return Then([&] { return m_input.ReadSubtype(subtype); });
    }
    // A named surface definition in place of the one held, which is deleted. What was made is
    // held also when reading it fails.
    CvSatFieldReader& Surface(CvSatSurfaceBase*& surface) {
        return Then([&] {
            return CvSatReplaceAndRead(
                surface, [&](CvSatSurfaceBase*& s) { return m_input.ReadSurface(s); });
        });
    }
    // A B-spline block in place of the one held, which is deleted; held also when it fails.
    CvSatFieldReader& BSplineCurve(unsigned dimension, CvSatBSplineCurve*& curve) {
        return Then([&] {
            return CvSatReplaceAndRead(curve, [&](CvSatBSplineCurve*& c) {
                return m_input.ReadBSplineCurve(dimension, c);
            });
        });
    }
    // Owned definitions and blocks in place of those held, which are deleted. What was made is
    // held also when reading it fails.
    CvSatFieldReader& Curve(CvSatOwned<CvSatCurveBase>& curve) {
        return Owned(curve, [&](CvSatCurveBase*& c) { return m_input.ReadCurve(c); });
    }
    CvSatFieldReader& Surface(CvSatOwned<CvSatSurfaceBase>& surface) {
        return Owned(surface, [&](CvSatSurfaceBase*& s) { return m_input.ReadSurface(s); });
    }
    CvSatFieldReader& BSplineCurve(unsigned dimension, CvSatOwned<CvSatBSplineCurve>& curve) {
        return Owned(curve,
                     [&](CvSatBSplineCurve*& c) { return m_input.ReadBSplineCurve(dimension, c); });
    }
    CvSatFieldReader& BSplineCurveSummary(unsigned dimension,
                                          CvSatOwned<CvSatBSplineCurve>& curve) {
        return Owned(curve, [&](CvSatBSplineCurve*& c) {
            return m_input.ReadBSplineCurveSummary(dimension, c);
        });
    }
    CvSatFieldReader& BSplineSurface(CvSatOwned<CvSatBSplineSurface>& surface) {
        return Owned(surface,
                     [&](CvSatBSplineSurface*& s) { return m_input.ReadBSplineSurface(s); });
    }
    CvSatFieldReader& BlendSupport(CvSatOwned<CvSatBlendSupportBase>& support) {
        return Owned(support,
                     [&](CvSatBlendSupportBase*& s) { return m_input.ReadBlendSupport(s); });
    }
    // The number of entries that follow; a negative number is refused.
    CvSatFieldReader& Count(int& count) {
        Int(count);
        return Then([&] { return count < 0 ? 1001L : 1000L; });
    }
    // Entry i of list, exchanged through item. The list grows by one entry as each is read, so
    // that a count read from the file never sizes it beyond what the input holds.
    template <class T, class Item> CvSatFieldReader& Entry(CvStdVector<T>& list, int i, Item item) {
        if (Active() && list.size() <= static_cast<unsigned>(i)) {
            list.push_back(T());
            m_status = list.IsOkay();
        }
        if (Active())
            item(list[i]);
        return *this;
    }
    // The first count entries of list, each exchanged through item.
    template <class T, class Item>
    CvSatFieldReader& Items(int count, CvStdVector<T>& list, Item item) {
        for (int i = 0; i < count && Active(); ++i)
            Entry(list, i, item);
        return *this;
    }
    // A value with fields of its own, read by its own Read.
    template <class Part> CvSatFieldReader& Embedded(Part& part) {
        return Then([&] { return part.Read(m_input); });
    }
    // The fields of the record's base class B, read by B's own Read.
    template <class B, class Record> CvSatFieldReader& Base(Record& record) {
        Then([&] { return record.B::Read(m_input); });
        m_ended = m_ended || CvSatBaseTakesRest<B>(record, Version());
        return *this;
    }
    // Where a version spells a record in either of two layouts: which one the input holds, as
    // choose tells it from the words ahead, into second.
    template <class Choose> CvSatFieldReader& Layout(bool& second, Choose choose) {
        return Then([&] { return choose(m_input, second); });
    }
    // Where older versions lack a field, the reader sets it to what those versions mean.
    template <class Field, class Value> CvSatFieldReader& Default(Field& field, Value value) {
        if (Active())
            field = value;
        return *this;
    }
    CvSatFieldReader& NewLine() { return *this; }
    // The record cannot be had at this version.
    CvSatFieldReader& Refuse() {
        return Then([] { return 1001L; });
    }

private:
    // Fields are exchanged until one fails or a base has taken the rest of the subtype.
    bool Active() const { return m_status == 1000 && !m_ended; }
    template <class Op> CvSatFieldReader& Then(Op op) {
        if (Active())
            m_status = op();
        return *this;
    }
    template <class T, class Read> CvSatFieldReader& Owned(CvSatOwned<T>& field, Read read) {
        return Then([&] {
            field.reset(nullptr);
            T* made = nullptr;
            const long status = read(made);
            field.reset(made);
            return status;
        });
    }

    CvSatAbstractInput& m_input;
    long m_status = 1000;
    bool m_ended = false;
};

class CvSatFieldWriter {
public:
    static constexpr bool kReading = false;

    explicit CvSatFieldWriter(CvSatAbstractOutput& output) : m_output(output) {}

    unsigned Version() const { return m_output.GetVersion(); }
    long Status() const { return m_status; }

    CvSatFieldWriter& Pointer(const int& value) {
        return Then([&] { return m_output.WritePointer(value); });
    }
    CvSatFieldWriter& Int(const int& value) {
        return Then([&] { return m_output.WriteInt(value); });
    }
    CvSatFieldWriter& Real(const double& value) {
        return Then([&] { return m_output.WriteReal(value); });
    }
    template <std::size_t N> CvSatFieldWriter& Reals(const double (&values)[N]) {
        for (const double& value : values)
            Real(value);
        return *this;
    }
    CvSatFieldWriter& Word(const CvStdString& word) {
        return Then([&] { return m_output.WriteWord(word); });
    }
    CvSatFieldWriter& Id(const CvStdString& word) {
        return Then([&] { return m_output.WriteId(word); });
    }
    CvSatFieldWriter& String(const CvStdString& text) {
        return Then([&] { return m_output.WriteString(text); });
    }
    CvSatFieldWriter& Logical(const bool& value, const char* falseWord, const char* trueWord) {
        return Then([&] { return m_output.WriteLogical(value, falseWord, trueWord); });
    }
    template <std::size_t N>
    CvSatFieldWriter& OptionalReals(const bool& present, const double (&values)[N]) {
        Logical(present, "F", "T");
        return present ? Reals(values) : *this;
    }
    CvSatFieldWriter& Position(const CvSatPosition& value) {
        return Then([&] { return m_output.WritePosition(value); });
    }
    CvSatFieldWriter& Vector(const CvSatVector& value) {
        return Then([&] { return m_output.WriteVector(value); });
    }
    CvSatFieldWriter& UnitVector(const CvSatUnitVector& value) {
        return Then([&] { return m_output.WriteUnitVector(value); });
    }
    CvSatFieldWriter& Interval(const CvSatInterval& value) {
        return Then([&] { return m_output.WriteInterval(value); });
    }
    CvSatFieldWriter& Subtype(const CvSatSubtype* subtype) {
        return Then([&] { return m_output.WriteSubtype(subtype); });
    }
    CvSatFieldWriter& Surface(const CvSatSurfaceBase* surface) {
        return Then([&] { return m_output.WriteSurface(surface); });
    }
    CvSatFieldWriter& BSplineCurve(unsigned dimension, const CvSatBSplineCurve* curve) {
        return Then([&] { return m_output.WriteBSplineCurve(dimension, curve); });
    }
    CvSatFieldWriter& Curve(const CvSatCurveBase* curve) {
        return Then([&] { return m_output.WriteCurve(curve); });
    }
    CvSatFieldWriter& BSplineCurveSummary(unsigned dimension, const CvSatBSplineCurve* curve) {
        return Then([&] { return m_output.WriteBSplineCurveSummary(dimension, curve); });
    }
    CvSatFieldWriter& BSplineSurface(const CvSatBSplineSurface* surface) {
        return Then([&] { return m_output.WriteBSplineSurface(surface); });
    }
    CvSatFieldWriter& BlendSupport(const CvSatBlendSupportBase* support) {
        return Then([&] { return m_output.WriteBlendSupport(support); });
    }
    // A negative count is refused before it is written.
    CvSatFieldWriter& Count(const int& count) {
        Then([&] { return count < 0 ? 1001L : 1000L; });
        return Int(count);
    }
    // A list shorter than the entries to be written is refused.
    template <class T, class Item>
    CvSatFieldWriter& Entry(const CvStdVector<T>& list, int i, Item item) {
        if (Active() && list.size() <= static_cast<unsigned>(i))
            m_status = 1001;
        if (Active())
            item(list[i]);
        return *this;
    }
    template <class T, class Item>
    CvSatFieldWriter& Items(int count, const CvStdVector<T>& list, Item item) {
        for (int i = 0; i < count && Active(); ++i)
            Entry(list, i, item);
        return *this;
    }
    template <class Part> CvSatFieldWriter& Embedded(const Part& part) {
        return Then([&] { return part.Write(m_output); });
    }
    template <class B, class Record> CvSatFieldWriter& Base(const Record& record) {
        Then([&] { return record.B::Write(m_output); });
        m_ended = m_ended || CvSatBaseTakesRest<B>(record, Version());
        return *this;
    }
    // The record is written in the layout it holds.
    template <class Choose> CvSatFieldWriter& Layout(const bool&, Choose) { return *this; }
    // Defaults that the reader supplies for older versions are not written.
    template <class Field, class Value> CvSatFieldWriter& Default(const Field&, Value) {
        return *this;
    }
    CvSatFieldWriter& NewLine() {
        return Then([&] { return m_output.WriteNewLine(); });
    }
    CvSatFieldWriter& Refuse() {
        return Then([] { return 1001L; });
    }

private:
    bool Active() const { return m_status == 1000 && !m_ended; }
    template <class Op> CvSatFieldWriter& Then(Op op) {
        if (Active())
            m_status = op();
        return *this;
    }

    CvSatAbstractOutput& m_output;
    long m_status = 1000;
    bool m_ended = false;
};

// The fields of record as its class's Exchange lists them, read or written.
template <class Record> long CvSatReadFields(Record& record, CvSatAbstractInput& input) {
    CvSatFieldReader fields(input);
    Record::Exchange(record, fields);
    return fields.Status();
}

template <class Record> long CvSatWriteFields(const Record& record, CvSatAbstractOutput& output) {
    CvSatFieldWriter fields(output);
    Record::Exchange(record, fields);
    return fields.Status();
}

// Renumbers each pointer in turn; the first failure ends the renumbering.
inline long CvSatRenumberPointers(const CvSatRenumberer& renumberer,
                                  std::initializer_list<int*> pointers) {
    for (int* pointer : pointers) {
        const long status = renumberer.Renumber(*pointer);
        if (status != 1000)
            return status;
    }
    return 1000;
}
