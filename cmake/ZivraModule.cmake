# zivra_feature_module(<name> URI <Zivra.Feature> SOURCES ... QML_FILES ... [LIBS ...]
#                      [DEPENDENCIES <modules whose types it names>])
# One static library and one QML module per feature folder. The application
# library links the plugin target and imports it with Q_IMPORT_QML_PLUGIN.
function(zivra_feature_module name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;DEPENDENCIES" ${ARGN})
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    ${ZIVRA_QML_NO_CACHEGEN}
    DEPENDENCIES QtQuick Zivra.State ${ARG_DEPENDENCIES}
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
#
# The same for the hand-written sources of the application's and the
# platform's static libraries, ZIVRA_SOURCE_GROUP (8) files to a unit: each
# compile of this tree pays a fixed price (the shared header, Qt's and QCoro's
# headers, the compiler's start and its page faults) that was most of a small
# source's time. The group's sources share one translation unit, so two of
# them may not define the same name at file scope (a static function or a
# class in an unnamed namespace): give such a source its own unit with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in its CMakeLists.txt, or rename the helper. ZIVRA_SOURCE_GROUP=1 turns the
# grouping off.
set(ZIVRA_QML_CACHE_GROUP 10 CACHE STRING "Generated QML cache sources per translation unit")
set(ZIVRA_SOURCE_GROUP 8 CACHE STRING "Library sources per translation unit (1: one each)")
# Sources that define a file-scope name another source of their library
# defines too: each keeps a unit of its own.
set(ZIVRA_OWN_UNIT_SOURCES
  app/api/mailbox_requests.cpp
  app/features/auth/recovery_controller.cpp
  app/compose/app_shell_services.cpp
  app/features/transfers/self_transfer_controller.cpp
  app/features/transfers/standing_instruction_controller.cpp
  app/compose/app_transfer_services.cpp
  app/features/transfers/domestic_transfer_controller.cpp
  app/models/option_item.cpp
  app/models/account.cpp
  app/models/payee.cpp
  app/models/loan_records.cpp)
function(zivra_group_qml_caches dir)
  zivra_compiled_targets(${dir} _targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_sources ${_t} SOURCES)
    if(NOT _sources)
      continue()
    endif()
    set(_all_sources ${_sources})
    list(FILTER _sources INCLUDE REGEX "/\\.rcc/qmlcache/.*_(qml|js|mjs)\\.cpp$")
    list(LENGTH _sources _count)
    set(_grouped FALSE)
    if(_count GREATER 1)
      set(_index 0)
      foreach(_s IN LISTS _sources)
        math(EXPR _group "${_index} / ${ZIVRA_QML_CACHE_GROUP}")
        set_source_files_properties(${_s} TARGET_DIRECTORY ${_t} PROPERTIES UNITY_GROUP qmlcache_${_group})
        math(EXPR _index "${_index} + 1")
      endforeach()
      set(_grouped TRUE)
    endif()
    # The application's and the platform's own static libraries: their
    # sources compile ZIVRA_SOURCE_GROUP to a unit (see above).
    get_target_property(_source_dir ${_t} SOURCE_DIR)
    if(ZIVRA_SOURCE_GROUP GREATER 1 AND _type STREQUAL "STATIC_LIBRARY"
       AND (_source_dir MATCHES "^${CMAKE_SOURCE_DIR}/app(/|$)" OR _source_dir MATCHES "^${CMAKE_SOURCE_DIR}/platform(/|$)"))
      set(_own)
      foreach(_s IN LISTS _all_sources)
        if(NOT _s MATCHES "\\.cpp$" OR _s MATCHES "^\\$<" OR _s MATCHES "^${CMAKE_BINARY_DIR}/")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_source_dir})
        if(NOT _s MATCHES "^${CMAKE_SOURCE_DIR}/(app|platform)/")
          continue()
        endif()
        get_source_file_property(_skip ${_s} TARGET_DIRECTORY ${_t} SKIP_UNITY_BUILD_INCLUSION)
        file(RELATIVE_PATH _relative ${CMAKE_SOURCE_DIR} ${_s})
        if(_skip OR _relative IN_LIST ZIVRA_OWN_UNIT_SOURCES)
          continue()
        endif()
        list(APPEND _own ${_s})
      endforeach()
      list(LENGTH _own _count)
      if(_count GREATER 1)
        set(_index 0)
        foreach(_s IN LISTS _own)
          math(EXPR _group "${_index} / ${ZIVRA_SOURCE_GROUP}")
          set_source_files_properties(${_s} TARGET_DIRECTORY ${_t} PROPERTIES UNITY_GROUP sources_${_group})
          math(EXPR _index "${_index} + 1")
        endforeach()
        set(_grouped TRUE)
      endif()
    endif()
    if(_grouped)
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    endif()
  endforeach()
endfunction()
