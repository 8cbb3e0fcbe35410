#pragma once

// Assemblies: objects defined once and placed many times. A CvNlibAssembly owns its members and
// a name; a CvNlibAssemblyInstance places one with a transform. Instances share their assembly,
// which counts them and goes with the last one. Members may be instances themselves, so
// assemblies nest; DisassembleAssemblyInstance walks an instance down to its leaf members for
// readers and writers that have no notion of assemblies.

#include "CvNlibObject.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <cstdint>

class CvNlibAttribute;

// Answered by every walk through nested instances that comes back to an assembly it is already
// inside (an assembly that contains itself).
constexpr long kCvRecursiveAssemblyStatus = 2325;

class CvNlibAssembly : public CvNewDelete {
public:
    // An empty, unnamed assembly without instances.
    CvNlibAssembly() = default;
    // Members are owned: a copy would delete them twice.
    CvNlibAssembly(const CvNlibAssembly&) = delete;
    CvNlibAssembly& operator=(const CvNlibAssembly&) = delete;
    // Deletes every member.
    ~CvNlibAssembly();

    // Appends object, which the assembly owns from now on in every case: 1000, or 1002 when the
    // member list cannot take it, the object then deleted and the members kept.
    long AddObject(CvNlibObject* object);
    CvNlibObject* const* Begin() const { return m_members.begin(); }
    CvNlibObject* const* End() const { return m_members.end(); }

    const CvStdString& GetName() const { return m_name; }
    // 1000, or 1002 when the copy of name fails.
    long SetName(const CvStdString& name);

    void AddInstance() { ++m_instances; }
    // Counts one instance less; lastGone tells that none is left. No instance left to remove is a
    // programming error that ends the process.
    void RemoveInstance(bool& lastGone);
    std::uint32_t GetInstanceCount() const { return m_instances; }

    // The box of every member; all zeros for an assembly without members.
    long GetMinMaxBox(minmaxbox& box) const;

    // Marks the assembly as being walked for the life of a scope, so that a walk through nested
    // instances that reaches it again stops with kCvRecursiveAssemblyStatus instead of recursing
    // without end. An assembly placed several times side by side is walked once per placement.
    class Walk {
    public:
        explicit Walk(const CvNlibAssembly& assembly);
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk();
        // 1000, or kCvRecursiveAssemblyStatus when the assembly was already being walked.
        long Status() const { return m_entered ? 1000 : kCvRecursiveAssemblyStatus; }

    private:
        const CvNlibAssembly& m_assembly;
        bool m_entered;
    };

private:
    std::uint32_t m_instances = 0;
    CvStdString m_name;
    CvStdVector<CvNlibObject*> m_members;
    mutable bool m_walked = false;
};

// One placement of a shared assembly. The transform starts empty (no transformation) and lives in
// the instance's own workspace.
class CvNlibAssemblyInstance : public CvNlibObject {
public:
    // Counts itself as an instance of assembly (not null).
    explicit CvNlibAssemblyInstance(CvNlibAssembly* assembly);
    // The last instance of its assembly deletes the assembly with its members.
    ~CvNlibAssemblyInstance() override;

    CvNlibAssembly* GetAssembly() const { return m_assembly; }
    const rmatrix* GetTransform() const { return &m_transform; }
    CvNlibObject* const* Begin() const { return m_assembly->Begin(); }
    CvNlibObject* const* End() const { return m_assembly->End(); }

    // Scales the placement by s about the origin: 1001 for s = 0 or when NLib fails, the
    // transform then unchanged.
    long Scale(double s);

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorAssemblyInstance; }
    // Another placement of the same assembly with the same transform and attributes; copy is null
    // on failure.
    long MakeCopy(CvNlibAssemblyInstance*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The assembly's box, moved by the transform as a box.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Composes m after the placement; the members are not touched.
    long Transform(const rmatrix* m) override;

private:
    CvNlibAssembly* m_assembly;
    stacks m_workspace{};
    rmatrix m_transform{};
};

// Takes the leaf entities of an instance one by one.
class CvNlibAssemblyEntityReceptacle {
public:
    virtual ~CvNlibAssemblyEntityReceptacle() = default;
    // Whether an entity accepted with 1000 becomes the receptacle's; otherwise it is deleted once
    // ReceiveEntity returns.
    virtual bool KeepsEntities() const = 0;
    virtual long ReceiveEntity(CvNlibObject* entity) = 0;
};

// Takes the leaf members of an instance as they stand, each with what places it: for a reader that
// can place what it makes of a member, and so need not copy the member for every placement.
class CvNlibPlacedMemberVisitor {
public:
    virtual ~CvNlibPlacedMemberVisitor() = default;
    // member, placed by transform (the composed transforms, outermost first; empty for none) and
    // under the attributes merged from the instances above it (the outer one of a kind wins).
    virtual long VisitMember(const CvNlibObject& member, const rmatrix& transform,
                             const CvNlibAttribute* attributes) = 0;
};

// Counts the entities it is handed.
class CvAssemblyInstanceEntitiesCounter : public CvNlibAssemblyEntityReceptacle {
public:
    bool KeepsEntities() const override { return false; }
    long ReceiveEntity(CvNlibObject*) override {
        ++m_count;
        return 1000;
    }
    unsigned GetCount() const { return m_count; }

private:
    unsigned m_count = 0;
};

// Hands every leaf member of instance, over all nesting levels and in member order, to receptacle
// as a copy placed by the composed transforms (outermost first) and carrying the merged
// attributes (the outer one of a kind wins). The first status other than 1000 ends the walk.
long DisassembleAssemblyInstance(const CvNlibAssemblyInstance& instance,
                                 CvNlibAssemblyEntityReceptacle& receptacle);
// Hands every leaf member of instance, over all nesting levels and in member order, to visitor
// with the composed transforms and merged attributes that DisassembleAssemblyInstance gives its
// copies. The first status other than 1000 ends the walk.
long VisitPlacedMembers(const CvNlibAssemblyInstance& instance, CvNlibPlacedMemberVisitor& visitor);
// The number of leaf entities of instance; count is unchanged on failure.
long CountAssemblyInstanceEntities(const CvNlibAssemblyInstance& instance, unsigned& count);
// Writes the instance and its members, nested ones included, to the diagnostic dump on standard
// output.
long DumpAssemblyInstance(const CvNlibAssemblyInstance& instance, unsigned level = 0);
