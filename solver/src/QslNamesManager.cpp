/*
 * Hands out handles for solver objects and resolves handles to objects, names and ordinals. The
 * handle and type counters are static and shared between managers, while the object table, the
 * ordinals and the name registry belong to one manager. CreateObject binds an object and has the
 * registry name it, and the registry calls back for numbers and spelling.
 */
#include "qsl/QslNamesManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "QslNameRegistry.h"
#include "qsl/QslObject.h"

// Indexed by the value of the entity type, so the order of the entries has to follow the
// enumeration. For the null entry GetName returns an empty string.
const char* QslNamesManager::TypePatterns[29] = {
    "Empty",
    "Coincident",
    "Colinear",
    "Parallel",
    "Vertical",
    "Horizontal",
    "Tangent",
    "Concentric",
    "Distance",
    "NSDistance",
    "SSDistance",
    "VerticalDistance",
    "HorizonatlDistance",
    "Radius",
    "Angle",
    "Unmovable",
    "Symmetry",
    "Node",
    "Segment",
    "Circle",
    "Arc",
    "Delete",
    "Resolve",
    "Value",
    "Normal",
    "LinearTracker",
    "CircularTracker",
    "Weight",
    nullptr,
};

int QslNamesManager::st_entNum = 1;
int QslNamesManager::m_counters[29] = {};

namespace {

constexpr int kSlotCount = 29;

// Every manager alive in the process, so that re-initialising one never restarts the handle
// numbering under objects that another model still holds. The list is never destroyed: models
// that the library deletes while it unloads still take their managers off it.
std::vector<const QslNamesManager*>& LiveManagers() {
    static auto* managers = new std::vector<const QslNamesManager*>;
    return *managers;
}

bool ValidSlot(QSLEntityType type) {
    return type >= 0 && type < kSlotCount;
}

} // namespace

QslNamesManager::QslNamesManager() {
    // The registry stays in a unique_ptr until the manager is listed: should push_back throw, the
    // registry is freed and no entry is left behind.
    auto names = std::make_unique<QslNameRegistry>(this);
    LiveManagers().push_back(this);
    mpNames = names.release();
}

QslNamesManager::~QslNamesManager() {
    delete mpNames;
    auto& managers = LiveManagers();
    managers.erase(std::find(managers.begin(), managers.end(), this));
}

void QslNamesManager::init() {
    std::fill(std::begin(m_counters), std::end(m_counters), 0);
    mObjects.Clear();
    mOrdinals.clear();
    mSeg2Lines.clear();
    const auto& managers = LiveManagers();
    // This manager's own objects were cleared above, so only another manager can keep the
    // numbering from restarting.
    if (std::none_of(managers.begin(), managers.end(),
                     [](const QslNamesManager* m) { return m->HoldsObjects(); }))
        st_entNum = 1;
    mpNames->Clear();
}

unsigned long QslNamesManager::CreateObject(void* object) {
    // The void pointer must have been made from a QslObject*, since the cast back applies no base
    // class adjustment. Numbering starts at 1, which leaves 0 to mean no handle.
    auto* qslObject = static_cast<QslObject*>(object);
    const unsigned long handle = static_cast<unsigned long>(st_entNum);
    mObjects.Insert(handle, qslObject);
    qslObject->mHandle = handle;
    mpNames->Name(handle, qslObject->GetType());
    ++st_entNum;
    return handle;
}

bool QslNamesManager::WasBound(const QslObject* object) {
    // Stays true after RemoveObject or RemoveAddress, since neither resets the handle in the
    // object.
    return object->mHandle != 0;
}

unsigned long QslNamesManager::GetObjectHandle(QslObject* object) const {
    // The handle stored in the object is checked against the table, because it outlives removal
    // and may have been issued by another manager.
    return object != nullptr && GetObjectAddress(object->mHandle) == object ? object->mHandle : 0;
}

QslObject* QslNamesManager::GetObjectAddress(unsigned long handle) const {
    QslObject* const* object = mObjects.Find(handle);
    return object == nullptr ? nullptr : *object;
}

bool QslNamesManager::RemoveObject(unsigned long handle) {
    QslObject* object = GetObjectAddress(handle);
    if (object == nullptr || object->mHandle != handle)
        return false;
    mObjects.Erase(handle);
    return true;
}

bool QslNamesManager::RemoveAddress(QslObject* object) {
    const unsigned long handle = GetObjectHandle(object);
    return handle != 0 && mObjects.Erase(handle);
}

std::string QslNamesManager::GetName(unsigned long handle) const {
    return mpNames->NameOf(handle, nullptr);
}

std::string QslNamesManager::GetName(unsigned long handle, QSLEntityType type) {
    return mpNames->NameOf(handle, &type);
}

std::string QslNamesManager::GetName(QSLEntityType type) const {
    if (!ValidSlot(type) || TypePatterns[type] == nullptr)
        return {};
    return TypePatterns[type];
}

std::string QslNamesManager::newName(QSLEntityType type) {
    return AutoName(type, NextNumber(type));
}

int QslNamesManager::NextNumber(QSLEntityType type) {
    // A type outside the table takes number 0 without counting. Its pattern is empty too, so
    // AutoName spells it as just "0".
    return ValidSlot(type) ? ++m_counters[type] : 0;
}

std::string QslNamesManager::AutoName(QSLEntityType type, int number) const {
    // Types from QSL_DISTANCE to QSL_ANGLE keep one letter of their pattern and the others three:
    // "Segment" cut to three letters with number 4 gives "Seg4".
    const bool oneLetter = type >= QSL_DISTANCE && type <= QSL_ANGLE;
    return GetName(type).substr(0, oneLetter ? 1 : 3) + std::to_string(number);
}

unsigned long QslNamesManager::GetObjectHandle(std::string& name, unsigned long handle) {
    return mpNames->BindName(name, handle);
}

bool QslNamesManager::CreateOrdinal(unsigned long handle, int ordinal) {
    // The first ordinal of a handle stays; a second call returns false and changes nothing.
    // GetOrdinal answers 0 for an unknown handle, so a stored 0 looks the same as none.
    return mOrdinals.emplace(handle, ordinal).second;
}

int QslNamesManager::GetOrdinal(unsigned long handle) const {
    auto found = mOrdinals.find(handle);
    return found == mOrdinals.end() ? 0 : found->second;
}

bool QslNamesManager::CreateSeg2LineEntry(unsigned long handle, int ordinal) {
    return mSeg2Lines.emplace(handle, ordinal).second;
}

int QslNamesManager::GetLineOrdinal(unsigned long handle) const {
    auto found = mSeg2Lines.find(handle);
    return found == mSeg2Lines.end() ? 0 : found->second;
}

void QslNamesManager::CleanOrdinals() {
    mOrdinals.clear();
    mSeg2Lines.clear();
}
