#pragma once

// A SAT transformation: a 3 by 3 matrix of three vectors, a translation, a scale and three flags
// that are carried only. Held by value in the transform record and in law data; its owners read
// and write it directly, never by name.

#include "CvCommon.h"
#include "CvSatTypeTag.h"
#include "CvSatValues.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;

class CvSatMatrix : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagMatrix;

    CvSatMatrix() = default;
    CvSatMatrix(const CvSatMatrix&) = default;
    CvSatMatrix& operator=(const CvSatMatrix&) = default;
    virtual ~CvSatMatrix();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "matrix"; }
    virtual long Create(CvSatMatrix*& matrix) const;
    virtual long MakeCopy(CvSatMatrix*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    // The three vectors in order.
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    long CopyTo(CvSatMatrix* target) const;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatVector vector1;
    CvSatVector vector2;
    CvSatVector vector3;
};

class CvSatTransf : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagTransf;

    CvSatTransf() = default;
    CvSatTransf(const CvSatTransf&) = default;
    CvSatTransf& operator=(const CvSatTransf&) = default;
    virtual ~CvSatTransf();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "transf"; }
    virtual long Create(CvSatTransf*& transf) const;
    virtual long MakeCopy(CvSatTransf*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    // The matrix, the translation, the scale and the flag words, the same at every version.
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    long CopyTo(CvSatTransf* target) const;

    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatMatrix matrix;
    CvSatVector translation;
    double scale = 1.0;
    bool rotate = false;
    bool reflect = false;
    bool shear = false;
};
