# zivra_feature_module(<name> URI <Zivra.Feature> SOURCES ... QML_FILES ... [LIBS ...])
# One static library and one QML module per feature folder. The application
# library links the plugin target and imports it with Q_IMPORT_QML_PLUGIN.
function(zivra_feature_module name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS" ${ARGN})
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    NO_PLUGIN_OPTIONAL)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick QCoro6::Core ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  zivra_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ZIVRA_QML_MODULES ${name})
endfunction()

# zivra_plugin_import(<target> <source>)
# Every target that links <target> gets <source> (a Q_IMPORT_QML_PLUGIN line)
# so that the module's QML plug-in is registered wherever its views load. The
# source is compiled once, into an object library, and each consumer links
# its object; as an interface source it was compiled again for every test.
function(zivra_plugin_import target source)
  add_library(${target}_import OBJECT ${source})
  target_link_libraries(${target}_import PRIVATE Qt6::Core Qt6::Qml)
  target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_import>)
endfunction()

# zivra_group_qml_caches(<directory>)
# The C++ that qmlcachegen writes for each QML file (its own namespace per
# file) is compiled in groups of ZIVRA_QML_CACHE_GROUP files per translation
# unit instead of one unit each: most of a single file's compile is loading
# the precompiled header and Qt's QML headers, not its own code. Only those
# generated sources are grouped; every hand-written source stays a unit of
# its own. Called once, at the end of the top-level CMakeLists.txt, so that
# every module of the tree (and every later one) is covered.
set(ZIVRA_QML_CACHE_GROUP 10 CACHE STRING "Generated QML cache sources per translation unit")
function(zivra_group_qml_caches dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    if(NOT _sources)
      continue()
    endif()
    list(FILTER _sources INCLUDE REGEX "/\\.rcc/qmlcache/.*_(qml|js|mjs)\\.cpp$")
    list(LENGTH _sources _count)
    if(_count LESS 2)
      continue()
    endif()
    set(_index 0)
    foreach(_s IN LISTS _sources)
      math(EXPR _group "${_index} / ${ZIVRA_QML_CACHE_GROUP}")
      set_source_files_properties(${_s} TARGET_DIRECTORY ${_t} PROPERTIES UNITY_GROUP qmlcache_${_group})
      math(EXPR _index "${_index} + 1")
    endforeach()
    set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    zivra_group_qml_caches(${_sub})
  endforeach()
endfunction()
