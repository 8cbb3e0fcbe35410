#pragma once

// The root of the object model: every point, curve, surface, loop, solid, collection and instance
// the translator reads, repairs or writes is a CvNlibObject carrying its own attribute chain.
// Also the three small concrete objects (point, coordinate system, transformed object) and the
// allocation of raw NLib records in a workspace.

#include "CvCommon.h"
#include "CvCoordinateSystem.h"

#include "nlib/records.h"

#include <cstdint>

class CvNlibAttribute;

// The concrete family of an object, told without a cast.
enum CvNlibObjectMajorType : std::int32_t {
    CvNlibMajorTransformedObject = 0,
    CvNlibMajorPoint = 1,
    CvNlibMajorCoordinateSystem = 2,
    CvNlibMajorCurve = 3,
    CvNlibMajorSurface = 4,
    CvNlibMajorTrimLoop = 5,
    CvNlibMajorTrimmedSurface = 6,
    CvNlibMajorShell = 7,
    CvNlibMajorBrep = 8,
    CvNlibMajorNMTBrep = 9,
    // A collection keyed by directory-entry number.
    CvNlibMajorIgesCollection = 10,
    // A collection keyed by name.
    CvNlibMajorVdafsCollection = 11,
    CvNlibMajorAssemblyInstance = 12,
};

class CvNlibObject : public CvNewDelete {
public:
    CvNlibObject() = default;
    CvNlibObject(const CvNlibObject&) = delete;
    CvNlibObject& operator=(const CvNlibObject&) = delete;
    // Deletes the whole attribute chain.
    virtual ~CvNlibObject();

    virtual long IsOkay() const { return 1000; }
    // The root's definitions of these three end the process: a family that does not give its own
    // is a programming error.
    virtual CvNlibObjectMajorType GetMajorType() const = 0;
    // A new, independent object owned by the caller, attribute chain included unless the class
    // says otherwise.
    virtual long MakeCopy(CvNlibObject*& copy) const = 0;
    // A box that contains the object.
    virtual long GetMinMaxBox(minmaxbox& box) const = 0;
    // Moves the object in place.
    virtual long Transform(const rmatrix* m) = 0;

    CvNlibAttribute* GetFirstAttribute() { return m_attributes; }
    const CvNlibAttribute* GetFirstAttribute() const { return m_attributes; }
    // Hands the chain to the caller and leaves the object without attributes.
    CvNlibAttribute* ReleaseAttributes();
    // Deletes the current chain and takes chain (which may be null) instead.
    void ResetAttributes(CvNlibAttribute* chain);
    // Appends attribute (not null), with whatever follows it, to the end of the chain; the object
    // owns it from now on.
    void AddAttribute(CvNlibAttribute* attribute);
    // Takes attribute (not null) out of the chain without deleting it; it is the caller's again
    // and keeps no next. An attribute not in the chain changes nothing.
    void RemoveAttribute(CvNlibAttribute* attribute);
    // Replaces the chain by a copy of chain (none when chain is null). On failure the status is
    // returned and the object keeps its chain.
    long MimicAttributes(const CvNlibAttribute* chain);
    long MimicAttributes(const CvNlibObject* other);
    // Appends a copy of chain to the end of the chain; null changes nothing.
    long AddMimickedAttributes(const CvNlibAttribute* chain);
    long AddMimickedAttributes(const CvNlibObject* other);

protected:
    // Hands made, an object just allocated as a copy of this one (null when that allocation
    // failed), to copy together with a copy of this object's attributes: 1000; 1002 with a report
    // when made is null; a failed attribute copy deletes made and returns its status. copy is null
    // on failure.
    template <class T> long FinishCopy(T* made, T*& copy) const {
        copy = nullptr;
        const long status = CopyAttributesInto(made);
        if (status == 1000)
            copy = made;
        return status;
    }

    // The virtual MakeCopy of a class through its typed form: copy is set only on success.
    template <class T> static long CopyAsObject(const T& object, CvNlibObject*& copy) {
        T* made = nullptr;
        const long status = object.MakeCopy(made);
        if (status == 1000)
            copy = made;
        return status;
    }

private:
    long CopyAttributesInto(CvNlibObject* made) const;

    CvNlibAttribute* m_attributes = nullptr;
};

// A position in space.
class CvNlibPoint : public CvNlibObject {
public:
    explicit CvNlibPoint(const point& position) : m_position(position) {}
    CvNlibPoint(double x, double y, double z) : m_position{x, y, z} {}

    const point& GetPoint() const { return m_position; }

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorPoint; }
    // copy is null on failure.
    long MakeCopy(CvNlibPoint*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The degenerate box at the position.
    long GetMinMaxBox(minmaxbox& box) const override;
    long Transform(const rmatrix* m) override;

private:
    point m_position;
};

// A coordinate system placed in a model (a reader's axes, an infinite plane's frame).
class CvNlibCoordinateSystem : public CvNlibObject {
public:
    // The system is left unset.
    CvNlibCoordinateSystem() = default;
    explicit CvNlibCoordinateSystem(const CvCoordinateSystem& system) : m_system(system) {}

    const CvCoordinateSystem& GetSystem() const { return m_system; }
    const point& GetOrigin() const { return m_system.GetOrigin(); }
    const point& GetXAxis() const { return m_system.GetXAxis(); }
    const point& GetYAxis() const { return m_system.GetYAxis(); }
    const point& GetZAxis() const { return m_system.GetZAxis(); }

    void SetSystem(const CvCoordinateSystem& system) { m_system = system; }
    long SetSystem(const point& origin, const point& x, const point& y, const point& z) {
        return m_system.SetSystem(origin, x, y, z);
    }
    long SetStandardGlobalSystem() { return m_system.SetStandardGlobalSystem(); }

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorCoordinateSystem; }
    // copy is null on failure.
    long MakeCopy(CvNlibCoordinateSystem*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The degenerate box at the origin.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Any transformation after which the axes can be made a right-handed orthonormal system
    // again; the scaling of the axes is not kept.
    long Transform(const rmatrix* m) override;

private:
    CvCoordinateSystem m_system;
};

// Another object seen through a transformation, without copying it. The shown object is not
// owned and must outlive this one; the transformation lives in a workspace of its own.
class CvNlibTransformedObject : public CvNlibObject {
public:
    explicit CvNlibTransformedObject(CvNlibObject* shown);
    // Releases the workspace, and with it the matrix.
    ~CvNlibTransformedObject() override;

    CvNlibObject* GetObject() const { return m_shown; }
    // Empty until the first Transform; an empty matrix is the identity.
    const rmatrix* GetTransform() const { return &m_transform; }

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorTransformedObject; }
    long IsOkay() const override { return m_shown->IsOkay(); }
    // A copy showing the same object through the same transformation, without attributes.
    long MakeCopy(CvNlibObject*& copy) const override;
    // The shown object's box, moved as a box: the box of its eight transformed corners.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Composes m after the transformation held.
    long Transform(const rmatrix* m) override;

private:
    CvNlibObject* m_shown;
    stacks m_workspace{};
    rmatrix m_transform{};
};

// Empty NLib records allocated in ws, ready to be built: 1000, or 1002 with a report and a null
// out when ws cannot give the memory.
long MakeRawCurve(stacks* ws, curve*& out);
long MakeRawSurface(stacks* ws, surface*& out);
// A 4 x 4 matrix (highest row and column index 3).
long MakeRawTransform(stacks* ws, rmatrix*& out);
