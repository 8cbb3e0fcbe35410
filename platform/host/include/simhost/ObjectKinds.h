// Object kinds defined by object plug-ins. Loading an object plug-in defines
// its kind from its resource file: the name is the first name of the
// definition ('PDEf' 128, else the name of 'PDef' 128); the fields are the
// parameters of 'Prm#' 128 in order, each with the name, field type and
// default text of the host's own bytes of its record (an empty type is a
// real; the default is read by type: integers and reals as decimal numbers,
// booleans as "true" or "false", texts as they are; an empty default is the
// type's neutral value). A plug-in without definition resource defines no
// kind.
#pragma once

#include <filesystem>
#include <string>

namespace simhost {

class PluginModule;
class SimHost;

// False, with the reason in error, when the resource file cannot be read or
// a parameter does not give a field.
bool DefineObjectKind(SimHost& host, PluginModule& module, const std::filesystem::path& resources,
                      std::string& error);

} // namespace simhost
