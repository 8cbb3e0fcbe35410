# sx_add_plugin(<Name> KIND <menu|object|tool|library> [OWN_MAIN] SOURCES <files...>
#               [LIBS <targets...>] [RESOURCES <file>])
#
# Builds a plug-in: a shared library <Name>.so for dlopen whose only export is
# `main`. Menu-command, parametric-object and library plug-ins get the SDK's
# entry wrapper of their kind as `main`; a tool, and a plug-in marked OWN_MAIN,
# declares its own `main` with SX_PLUGIN_MAIN (PluginEntry.h). Everything else
# is hidden. The plug-in's resource file (text in the host's resource format)
# is placed beside the library as <Name>.rsrc.txt, where the host looks for it.
set(SX_PLUGIN_ENTRY_menu ${CMAKE_CURRENT_LIST_DIR}/../sdk/entry/MenuCommandMain.cpp)
set(SX_PLUGIN_ENTRY_object ${CMAKE_CURRENT_LIST_DIR}/../sdk/entry/ObjectMain.cpp)
set(SX_PLUGIN_ENTRY_library ${CMAKE_CURRENT_LIST_DIR}/../sdk/entry/LibraryMain.cpp)
set(SX_PLUGIN_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/plugin-exports.map)

function(sx_add_plugin name)
  cmake_parse_arguments(ARG "OWN_MAIN" "KIND;RESOURCES" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_KIND MATCHES "^(menu|object|tool|library)$")
    message(FATAL_ERROR "sx_add_plugin(${name}): KIND must be menu, object, tool or library")
  endif()
  set(sources ${ARG_SOURCES})
  if(DEFINED SX_PLUGIN_ENTRY_${ARG_KIND} AND NOT ARG_OWN_MAIN)
    list(APPEND sources ${SX_PLUGIN_ENTRY_${ARG_KIND}})
  endif()
  add_library(${name} MODULE ${sources})
  target_link_libraries(${name} PRIVATE sdk ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                        C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The export map keeps `main` the only export whatever the objects carry;
  # -z defs reports a missing handler when the plug-in links, not when it loads.
  target_link_options(${name} PRIVATE -Wl,--version-script=${SX_PLUGIN_EXPORTS} -Wl,-z,defs)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${SX_PLUGIN_EXPORTS})
  if(ARG_RESOURCES)
    # A changed resource file relinks the plug-in, which copies it again.
    get_filename_component(resources ${ARG_RESOURCES} ABSOLUTE)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${resources})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${resources} $<TARGET_FILE_DIR:${name}>/${name}.rsrc.txt
      VERBATIM)
  endif()
endfunction()
