#pragma once

// The SAT procedural curve subtypes: "int_cur", the data every procedural curve carries (an
// approximation, two surfaces with a parameter-plane curve on each, the parameter range and
// the discontinuities), and the curve subtypes that add their own fields to it.

#include "CvSatBSplineCurve.h"
#include "CvSatCurveBase.h"
#include "CvSatDiscontinuityInfo.h"
#include "CvSatLaw.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeText.h"
#include "CvSatSurfaceBase.h"
#include "CvSatValues.h"
#include "CvStdString.h"
#include "CvStdVector.h"

// The approximation is one of three forms: a full B-spline with its fit tolerance (always
// before version 500, and for the level "full"), a summary B-spline with its tolerance and a
// word (level "summary"), or a range and a word (any other level). From version 2000 the data
// ends the subtype: what follows the discontinuities, the fields of derived subtypes included,
// is carried as text. Files of versions 1900 to 1999 hold either that layout or the one before
// it (a real and a parameter-plane B-spline, then the fields of derived subtypes).
class CvSatSubtypeIntcur : public CvSatRecordClass<CvSatSubtypeIntcur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeIntcur> {
public:
    static constexpr const char* kTypeName = "int_cur";
    // The first version that may hold the carried text, and the first that always does.
    static constexpr unsigned kTailVersion = 1900;
    static constexpr unsigned kTailOnlyVersion = 2000;

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;
    // Whether the data takes the rest of the subtype at version, so that no field follows it.
    bool TakesRestOfSubtype(unsigned version) const {
        return version >= kTailOnlyVersion || (version >= kTailVersion && tailLayout);
    }

    CvStdString approxLevel;
    // Dimension 3.
    CvSatOwned<CvSatBSplineCurve> fullApprox;
    double fullFitTolerance = 0.0;
    // Whether the summary gives its degree before its knots, as later writers (version 3100,
    // for one) do; as read, and false for a record made to be written.
    bool summaryDegreeLayout = false;
    int summaryDegree = 0;
    // Knot values only.
    CvSatOwned<CvSatBSplineCurve> summaryApprox;
    double summaryFitTolerance = 0.0;
    CvSatInterval approxRange;
    CvStdString approxWord;
    CvSatOwned<CvSatSurfaceBase> surface1;
    CvSatOwned<CvSatSurfaceBase> surface2;
    // Dimension 2, on surface1 and surface2.
    CvSatOwned<CvSatBSplineCurve> pcurve1;
    CvSatOwned<CvSatBSplineCurve> pcurve2;
    double extraReal1 = 0.0;
    double extraReal2 = 0.0;
    CvSatInterval parameterRange;
    CvSatDiscontinuityInfo discontinuities;
    // Whether a record of versions 1900 to 1999 ends with the carried text; as read, and false
    // for a record made to be written, which is written in the earlier layout.
    bool tailLayout = false;
    // Versions 1200 to 1999 in the earlier layout.
    double extraReal3 = 0.0;
    // Dimension 2.
    CvSatOwned<CvSatBSplineCurve> extraPcurve;
    // From version 2000, and from 1900 in the later layout (carried only).
    CvSatSubtypeText tail;
};

class CvSatSubtypeExactcur : public CvSatRecordClass<CvSatSubtypeExactcur, CvSatSubtypeIntcur,
                                                     CvSatSubtype, CvSatTagSubtypeExactcur> {
public:
    static constexpr const char* kTypeName = "exactcur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatInterval exactRange;
};

// A curve offset from a base curve; laws replace the two legacy reals from version 400.
class CvSatSubtypeOffsetIntcur
    : public CvSatRecordClass<CvSatSubtypeOffsetIntcur, CvSatSubtypeIntcur, CvSatSubtype,
                              CvSatTagSubtypeOffsetIntcur> {
public:
    static constexpr const char* kTypeName = "offsetintcur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatCurveBase> baseCurve;
    double firstReal = 0.0;
    double secondReal = 0.0;
    CvSatVector offsetVector;
    double legacyReal1 = 0.0;
    double legacyReal2 = 0.0;
    CvSatLaw firstLaw;
    CvSatLaw secondLaw;
};

// The intersection curve of two surfaces; it has no fields of its own.
class CvSatSubtypeIntintcur : public CvSatRecordClass<CvSatSubtypeIntintcur, CvSatSubtypeIntcur,
                                                      CvSatSubtype, CvSatTagSubtypeIntintcur> {
public:
    static constexpr const char* kTypeName = "surfintcur";
};

// The layout of the curves that lie on one of their two surfaces: from version 105 a logical,
// "surf1" or "surf2", says which.
template <class Derived, CvSatTypeTag Tag>
class CvSatSubtypeOnSurface
    : public CvSatRecordClass<Derived, CvSatSubtypeIntcur, CvSatSubtype, Tag> {
public:
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Files before version 105 do not say; the curve is then taken to lie on the first.
    bool onFirstSurface = true;
};

class CvSatSubtypeParintcur
    : public CvSatSubtypeOnSurface<CvSatSubtypeParintcur, CvSatTagSubtypeParintcur> {
public:
    static constexpr const char* kTypeName = "parcur";
};

class CvSatSubtypeBlendintcur
    : public CvSatSubtypeOnSurface<CvSatSubtypeBlendintcur, CvSatTagSubtypeBlendintcur> {
public:
    static constexpr const char* kTypeName = "bldcur";
};

class CvSatSubtypeSurfintcur
    : public CvSatSubtypeOnSurface<CvSatSubtypeSurfintcur, CvSatTagSubtypeSurfintcur> {
public:
    static constexpr const char* kTypeName = "surfcur";
};

class CvSatSubtypeOffintcur : public CvSatRecordClass<CvSatSubtypeOffintcur, CvSatSubtypeIntcur,
                                                      CvSatSubtype, CvSatTagSubtypeOffintcur> {
public:
    static constexpr const char* kTypeName = "offintcur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    double firstReal = 0.0;
    double secondReal = 0.0;
};

// A curve projected onto one of the two surfaces.
class CvSatSubtypeProjcur : public CvSatRecordClass<CvSatSubtypeProjcur, CvSatSubtypeIntcur,
                                                    CvSatSubtype, CvSatTagSubtypeProjcur> {
public:
    static constexpr const char* kTypeName = "projcur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatCurveBase> sourceCurve;
    CvSatInterval sourceRange;
    bool onFirstSurface = true;
};

// A curve given by a law and a counted list of further laws.
class CvSatSubtypeLawintcur : public CvSatRecordClass<CvSatSubtypeLawintcur, CvSatSubtypeIntcur,
                                                      CvSatSubtype, CvSatTagSubtypeLawintcur> {
public:
    static constexpr const char* kTypeName = "lawintcur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    double firstReal = 0.0;
    double secondReal = 0.0;
    CvSatLaw law;
    int lawCount = 0;
    CvStdVector<CvSatLawWrapper> laws;
};
