#pragma once

#include <string>
#include <unordered_map>

#include "qsl/QSLEntityType.h"
#include "qsl/QslFlatMap.h"

class QslNameRegistry;
class QslObject;

// Issues the object handles of one model, binds them to their objects both ways, gives every
// handled object a readable name (Nod1, D3) and keeps the ordinals of the transmit-file writer.
// Handles come from one process-wide counter, so the objects of all models have distinct handles.
class QslNamesManager {
public:
    // The names of the kinds, indexed by QSLEntityType, and a null entry after the last.
    static const char* TypePatterns[29];

    QslNamesManager();
    ~QslNamesManager();
    // Each manager owns its name registry, so copies are not made.
    QslNamesManager(const QslNamesManager&) = delete;
    QslNamesManager& operator=(const QslNamesManager&) = delete;

    // Forgets every binding, name and ordinal and restarts the name counters; handle numbering
    // restarts at 1 too unless another live manager still holds handled objects.
    void init();

    // Binds the object (a QslObject) to the next handle, names it and returns the handle.
    unsigned long CreateObject(void* object);
    unsigned long GetObjectHandle(QslObject* object) const;
    // Whether any manager ever bound the object; one never bound was never listed by its model.
    static bool WasBound(const QslObject* object);
    QslObject* GetObjectAddress(unsigned long handle) const;
    bool RemoveObject(unsigned long handle);
    bool RemoveAddress(QslObject* object);

    // The handle's name, "Unknown" when it has none.
    std::string GetName(unsigned long handle) const;
    // The handle's name, made from the type's counter when it has none yet.
    std::string GetName(unsigned long handle, QSLEntityType type);
    // The type's name; empty for the slot after the last type and for values out of range.
    std::string GetName(QSLEntityType type) const;
    std::string newName(QSLEntityType type);
    // The next number of the type's counter (0 for a value out of range) and the automatic name
    // that a number of the type spells: "D3", "Nod12".
    int NextNumber(QSLEntityType type);
    std::string AutoName(QSLEntityType type, int number) const;

    // Handle 0: the handle bound to the name, or 0. Otherwise binds the name to the handle (the
    // handle keeps a name it already had) and returns the handle.
    unsigned long GetObjectHandle(std::string& name, unsigned long handle);

    bool CreateOrdinal(unsigned long handle, int ordinal);
    int GetOrdinal(unsigned long handle) const;
    bool CreateSeg2LineEntry(unsigned long handle, int ordinal);
    int GetLineOrdinal(unsigned long handle) const;
    void CleanOrdinals();

    // Whether this manager binds any object to a handle.
    bool HoldsObjects() const { return !mObjects.Empty(); }

private:
    static int st_entNum;
    static int m_counters[29];

    // Objects by handle; an object keeps its handle itself.
    QslFlatMap<unsigned long, QslObject*> mObjects;
    std::unordered_map<unsigned long, int> mOrdinals;
    std::unordered_map<unsigned long, int> mSeg2Lines;
    QslNameRegistry* mpNames;
};
