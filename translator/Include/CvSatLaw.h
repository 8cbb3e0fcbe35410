#pragma once

// SAT laws, carried by procedural curves and surfaces and never evaluated: a law is its
// expression text and the data items that the expression refers to. Neither laws nor their
// data items have names in the file; their owners read and write them in place.

#include "CvSatCurveBase.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatTransf.h"
#include "CvStdString.h"
#include "CvStdVector.h"

// One data item of a law: its kind, and a transformation for "TRANS" or an edge curve with two
// reals (and, above version 500, a text) for "EDGE"; any other kind stands alone.
class CvSatLawData : public CvSatRecordClass<CvSatLawData, CvSatRecordRoot<CvSatLawData>,
                                             CvSatLawData, CvSatTagLawData> {
public:
    static constexpr const char* kTypeName = "lawdata";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvStdString kind;
    CvSatTransf transf;
    CvSatOwned<CvSatCurveBase> edgeCurve;
    double edgeReal1 = 0.0;
    double edgeReal2 = 0.0;
    CvStdString edgeText;
};

// Holds one law data item, made when the holder reads it.
class CvSatLawDataWrapper {
public:
    long Read(CvSatAbstractInput& input);
    // 1001 when nothing is held.
    long Write(CvSatAbstractOutput& output) const;
    void Destory() { data.reset(nullptr); }
    long IsOkay() const { return data.IsOkay(); }

    CvSatOwned<CvSatLawData> data;
};

// A law: its text and, unless the text is "null_law", the counted list of its data items; an
// "EDGE" law has an edge curve with two reals (and, above version 500, a text) before them.
class CvSatLaw
    : public CvSatRecordClass<CvSatLaw, CvSatRecordRoot<CvSatLaw>, CvSatLaw, CvSatTagLaw> {
public:
    static constexpr const char* kTypeName = "law";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvStdString text;
    CvSatOwned<CvSatCurveBase> edgeCurve;
    double edgeReal1 = 0.0;
    double edgeReal2 = 0.0;
    CvStdString edgeText;
    int lawCount = 0;
    CvStdVector<CvSatLawDataWrapper> lawData;
};

// Holds one law, made when the holder reads it.
class CvSatLawWrapper {
public:
    long Read(CvSatAbstractInput& input);
    // 1001 when nothing is held.
    long Write(CvSatAbstractOutput& output) const;
    void Destory() { law.reset(nullptr); }
    long IsOkay() const { return law.IsOkay(); }

    CvSatOwned<CvSatLaw> law;
};
