#pragma once

// Makes objects of a class family from their names: one prototype per name, owned by the
// factory, asked to create a new object of its own class. Names are found through a hash table
// over the prototypes, made on the first creation after a change, so that a lookup costs one
// hash and usually one comparison.

#include "CvCommon.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

#include "iwos_ErrorMessage.h"

#include <string_view>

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
        // A map that fails to grow loses every entry it held: the new entry goes into a copy,
        // so that a failure leaves the prototypes held so far with the factory, which deletes
        // them.
        CvStdMap<Key, Base*> grown;
        for (const auto& entry : m_prototypes) {
            grown[entry.first] = entry.second;
            if (grown.IsOkay() != 1000) {
                delete prototype;
                return 1002;
            }
        }
        Base*& slot = grown[name];
        if (grown.IsOkay() != 1000) {
            delete prototype;
            return 1002;
        }
        delete slot;
        slot = prototype;
        m_prototypes.CvSwap(grown);
        m_table.clear();
        return 1000;
    }

    // A new object of the class registered under name, from its prototype's Create; an
    // unregistered name gives 1000 and a null object, a name in its error state 1002.
    long Create(const Key& name, Base*& object) const {
        object = nullptr;
        if (CvCheckElement(name) != 1000)
            return 1002;
        return CreateFromText(std::string_view(name.begin(), name.length()), object);
    }

    // The same for a name given as text; 1002 when the hash table cannot be made.
    long CreateFromText(std::string_view name, Base*& object) const {
        object = nullptr;
        if (m_table.size() == 0 && m_prototypes.size() > 0) {
            const long status = MakeTable();
            if (status != 1000)
                return status;
        }
        if (m_table.size() == 0)
            return 1000;
        const unsigned mask = m_table.size() - 1;
        // The table always has an empty slot, where the search of an unknown name ends.
        for (unsigned at = Hash(name) & mask;; at = (at + 1) & mask) {
            const unsigned slot = m_table[at];
            if (slot == 0)
                return 1000;
            const auto& entry = m_prototypes.begin()[slot - 1];
            if (std::string_view(entry.first.begin(), entry.first.length()) == name)
                return entry.second->Create(object);
        }
    }

    bool IsEmpty() const { return m_prototypes.size() == 0; }

private:
    static constexpr const char* kSourceFile = "..\\Include\\CvFactory";

    static unsigned Hash(std::string_view name) {
        unsigned hash = 2166136261u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    // Open addressing with linear probing, at most half full: each slot holds 0 or one more
    // than the position of a prototype in the map.
    long MakeTable() const {
        unsigned size = 8;
        while (size < 2 * m_prototypes.size())
            size *= 2;
        m_table.resize(size);
        if (m_table.IsOkay() != 1000) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
        for (unsigned& slot : m_table)
            slot = 0;
        const unsigned mask = size - 1;
        for (unsigned i = 0; i < m_prototypes.size(); ++i) {
            const auto& key = m_prototypes.begin()[i].first;
            unsigned at = Hash(std::string_view(key.begin(), key.length())) & mask;
            while (m_table[at] != 0)
                at = (at + 1) & mask;
            m_table[at] = i + 1;
        }
        return 1000;
    }

    CvStdMap<Key, Base*> m_prototypes;
    mutable CvStdVector<unsigned> m_table;
};
