#pragma once

#include <string>
#include <unordered_map>

#include "qsl/QSLEntityType.h"

class QslNamesManager;

// The names of one names manager: script names and automatic names bound to handles. A name
// resolves to at most one handle; a handle has at most one name of its own.
class QslNameRegistry {
public:
    explicit QslNameRegistry(QslNamesManager* manager) : mpManager(manager) {}

    // Handle 0 looks the name up; any other handle takes the name over.
    unsigned long BindName(const std::string& name, unsigned long handle);
    // The handle's name; when it has none and the type is given, a new automatic name.
    std::string NameOf(unsigned long handle, const QSLEntityType* type);
    void Clear();

private:
    std::unordered_map<std::string, unsigned long> mNameToHandle;
    std::unordered_map<unsigned long, std::string> mHandleToName;
    QslNamesManager* mpManager;
};
