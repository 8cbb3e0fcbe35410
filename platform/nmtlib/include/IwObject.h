#pragma once

// IwObject: the base of every kit object. Objects are allocated in a kit context (null when the
// allocation fails) and released through their virtual destructors; an object still alive when
// its context dies is released with it, unless another object owns it and releases it itself.

#include "IwContext.h"
#include "IwTypes.h"

#include <cstddef>
#include <typeinfo>

class IwObject {
public:
    IwObject();
    // A copy is a new object: it joins the context it is allocated in, not the original's.
    IwObject(const IwObject&);
    IwObject& operator=(const IwObject&) { return *this; }
    virtual ~IwObject();

    // Allocation in a context: null (never an exception) when the allocation gate refuses it or
    // memory has run out. Storage is released through iwos_Free.
    static void* operator new(std::size_t size, const IwContext& context) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const IwContext& context) noexcept;

    virtual IwType GetType() const { return IW_OBJECT_TYPE; }
    virtual bool IsKindOf(IwType type) const { return type == IW_OBJECT_TYPE; }
    // Writes a description through iwos_WriteBuffer.
    virtual void Dump() const;

    // The context the object was allocated in; IwContext::Default() for one made outside any.
    const IwContext& GetContext() const;

    // An owned object is released by its owner (an attribute by the object it is attached to),
    // so a dying context leaves it to that owner.
    bool IsOwned() const { return m_owned; }
    void SetOwned(bool owned) { m_owned = owned; }

private:
    friend class IwContext;
    void JoinPendingContext();

    const IwContext* m_pContext = nullptr;
    IwObject* m_pPrevious = nullptr;
    IwObject* m_pNext = nullptr;
    bool m_owned = false;
};

namespace nmtlib {

// object as a T, or null when it is none: what dynamic_cast answers, found without walking the
// class hierarchy when object is exactly a T, as most kit objects met in the hot paths are
// (B-rep elements, B-spline curves and surfaces).
template <class T, class From> T* ObjectAs(From* object) {
    if (object != nullptr && typeid(*object) == typeid(T))
        return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}

} // namespace nmtlib
