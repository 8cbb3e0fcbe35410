#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "qsl/QSLEntityType.h"
#include "qsl/QslPool.h"

class QslNamesManager;

// The names of one names manager: script names and automatic names bound to handles. A name
// resolves to at most one handle; a handle has at most one name of its own. A script name
// always wins over an automatic one; of two equal automatic names the first one made wins.
//
// Every handled object gets an automatic name, so these are kept compact: a kind and a number
// per handle, in the order they were made, spelled out only when asked for. The map from names
// to handles is built for them only when a name is first looked up.
class QslNameRegistry {
public:
    explicit QslNameRegistry(QslNamesManager* manager) : mpManager(manager) {}

    // Handle 0 looks the name up; any other handle takes the name over.
    unsigned long BindName(const std::string& name, unsigned long handle);
    // The handle's name; when it has none and the type is given, a new automatic name.
    std::string NameOf(unsigned long handle, const QSLEntityType* type);
    // Gives the handle a new automatic name when it has none, without spelling it.
    void Name(unsigned long handle, QSLEntityType type);
    void Clear();

private:
    struct AutoName {
        unsigned long handle;
        QSLEntityType type;
        int number;
    };

    // The automatic name of the handle; null when it has none.
    const AutoName* FindAuto(unsigned long handle) const;
    // The automatic name of a handle that has no name yet.
    const AutoName& AddAuto(unsigned long handle, QSLEntityType type);
    // Brings the lookup of automatic names up to date with the names made since.
    void IndexAutoNames();

    // Script names, both ways.
    std::unordered_map<std::string, unsigned long> mNameToHandle;
    std::unordered_map<unsigned long, std::string> mHandleToName;
    // Automatic names in the order they were made. Handles come in rising order, so a binary
    // search finds them; only after the handle numbering restarted under kept names does a map
    // of their positions take over.
    QslVector<AutoName> mAutoNames;
    bool mbAutoSorted = true;
    std::unordered_map<unsigned long, std::size_t> mAutoPositions;
    std::unordered_map<std::string, unsigned long> mAutoLookup;
    std::size_t mAutoIndexed = 0;
    QslNamesManager* mpManager;
};
