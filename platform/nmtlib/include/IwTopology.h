#pragma once

// IwTopology: the base of the kit's topology (B-reps and their elements, assemblies and their
// instances). Each element knows the topology that owns it; IwOwningTopology keeps an ordered
// list of owned children and deletes them when it dies.

#include "IwAObject.h"
#include "IwTA.h"

#include <cstddef>

// Type identifiers of the topology classes that the kit's vocabulary (IwTypes.h) leaves out.
constexpr IwType IW_TOPOLOGY_TYPE = 16001;
constexpr IwType IW_OWNING_TOPOLOGY_TYPE = 16002;
constexpr IwType IW_SAG_OBJECT_TYPE = 16003;
constexpr IwType IW_REGION_TYPE = 16012;
constexpr IwType IW_FACE_TYPE = 16021;
constexpr IwType IW_LOOP_TYPE = 16031;
constexpr IwType IW_LOOPUSE_TYPE = 16032;
constexpr IwType IW_EDGE_TYPE = 16041;
constexpr IwType IW_EDGEUSE_TYPE = 16042;
constexpr IwType IW_VERTEX_TYPE = 16051;

class IwTopologyEditor;

class IwTopology : public IwAObject {
public:
    IwTopology() = default;
    IwTopology& operator=(const IwTopology&) = delete;

    using IwObject::operator new;
    using IwObject::operator delete;
    // Allocation in the context of owner, the object the new one is made for; null when the
    // allocation fails.
    static void* operator new(std::size_t size, const IwObject& owner) noexcept;
    static void operator delete(void* block, const IwObject& owner) noexcept;

    IwType GetType() const override { return IW_TOPOLOGY_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_TOPOLOGY_TYPE || IwAObject::IsKindOf(type);
    }

    // The topology that owns this one (a shell's region, a face's B-rep), or null.
    IwTopology* GetOwner() const { return m_pOwner; }

    // Secondary marks. NewMark2 starts a new mark, after which no element reads as marked
    // (the mark is the kit's, shared by all elements); Mark2 gives this element the current
    // mark.
    void NewMark2();
    void Mark2();
    bool IsMarked2() const;

protected:
    // A copy has no owner and no attributes.
    IwTopology(const IwTopology& other) : IwAObject(other) {}

    // Makes owner (or nobody, for null) the owner of child.
    static void SetOwnerOf(IwTopology& child, IwTopology* owner);

private:
    friend class IwTopologyEditor;

    IwTopology* m_pOwner = nullptr;
    unsigned long m_mark2 = 0;
};

class IwOwningTopology : public IwTopology {
public:
    IwOwningTopology() = default;
    // Deletes the children.
    ~IwOwningTopology() override;

    IwType GetType() const override { return IW_OWNING_TOPOLOGY_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_OWNING_TOPOLOGY_TYPE || IwTopology::IsKindOf(type);
    }

    // Appends the children that are a T, in order; 1002 when the array cannot grow.
    template <class T> long GetAll(IwTA<T*>& children) const {
        bool reserved = false;
        for (unsigned long i = 0; i < m_children.GetSize(); ++i) {
            T* child = nmtlib::ObjectAs<T>(m_children[i]);
            if (child == nullptr)
                continue;
            // Children are mostly all of one kind: room for the rest at the first one found
            // grows the array once instead of at every doubling.
            if (!reserved) {
                reserved = true;
                const unsigned long room = children.GetSize() + m_children.GetSize() - i;
                if (long status = children.SetCapacity(room); status != IW_SUCCESS)
                    return status;
            }
            if (long status = children.Add(child); status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }
    unsigned long GetNumChildren() const { return m_children.GetSize(); }
    // Child i (below GetNumChildren), in order: the children walked without listing them.
    IwTopology* GetChild(unsigned long i) const { return m_children[i]; }

    // Takes child over as the last (PostInsert) or first (PreInsert) child. 1001 for a null
    // child, one that has an owner, or one of a kind this topology does not hold; 1002 when the
    // list cannot grow (the caller keeps the child).
    long PostInsert(IwTopology* child);
    long PreInsert(IwTopology* child);
    // Gives child up without deleting it: it belongs to the caller again; 1001 when it is not
    // a child of this topology.
    long Remove(IwTopology* child);

protected:
    IwOwningTopology(const IwOwningTopology& other) : IwTopology(other) {}

    // Whether child is of a kind this topology holds.
    virtual bool CanOwn(const IwTopology& child) const = 0;
    // Called when child has been inserted at position, for owners whose order others follow.
    virtual void ChildInserted(unsigned long /*position*/, IwTopology& /*child*/) {}

private:
    friend class IwTopologyEditor;
    long Insert(unsigned long position, IwTopology* child);

    IwTA<IwTopology*> m_children;
};

// IwSAGObject: what an assembly holds as its components, B-reps and assembly instances.
class IwSAGObject : public IwOwningTopology {
public:
    IwSAGObject() = default;

    IwType GetType() const override { return IW_SAG_OBJECT_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_SAG_OBJECT_TYPE || IwOwningTopology::IsKindOf(type);
    }

protected:
    IwSAGObject(const IwSAGObject& other) : IwOwningTopology(other) {}
};
