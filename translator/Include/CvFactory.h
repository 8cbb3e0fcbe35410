#pragma once

// Makes objects of a class family from their names: one prototype per name, owned by the
// factory, asked to create a new object of its own class.

#include "CvCommon.h"
#include "CvStdMap.h"

#include "iwos_ErrorMessage.h"

template <class Key, class Base> class CvFactory : public CvNewDelete {
public:
    CvFactory() = default;
    CvFactory(const CvFactory&) = delete;
    CvFactory& operator=(const CvFactory&) = delete;
    ~CvFactory() {
        for (auto& entry : m_prototypes)
            delete entry.second;
    }

    // Registers prototype under name, replacing (and deleting) an earlier one. The factory takes
    // the prototype in every case. 1002 for a name in its error state, a null prototype (its
    // allocation failed; reported) or a map that cannot grow.
    long Add(const Key& name, Base* prototype) {
        if (!prototype) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
        if (CvCheckElement(name) != 1000) {
            delete prototype;
            return 1002;
        }
        Base*& slot = m_prototypes[name];
        if (m_prototypes.IsOkay() != 1000) {
            delete prototype;
            return 1002;
        }
        delete slot;
        slot = prototype;
        return 1000;
    }

    // A new object of the class registered under name, from its prototype's Create; an
    // unregistered name gives 1000 and a null object, a name in its error state 1002.
    long Create(const Key& name, Base*& object) const {
        object = nullptr;
        if (CvCheckElement(name) != 1000)
            return 1002;
        const auto* entry = m_prototypes.find(name);
        return entry == m_prototypes.end() ? 1000 : entry->second->Create(object);
    }

    bool IsEmpty() const { return m_prototypes.size() == 0; }

private:
    static constexpr const char* kSourceFile = "..\\Include\\CvFactory";

    CvStdMap<Key, Base*> m_prototypes;
};
