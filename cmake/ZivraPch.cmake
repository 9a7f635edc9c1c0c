# One precompiled header shared by every Qt target of the tree, so the heavy
# Qt headers are parsed once. Targets call zivra_use_pch(<target>).
add_library(zivra_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(zivra_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)
target_precompile_headers(zivra_pch PRIVATE
  <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant>
  <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QUrl>
  <QtCore/QDateTime> <QtCore/QLoggingCategory>
  <QtNetwork/QNetworkReply> <QtQml/QQmlEngine> <QtQuick/QQuickItem>
  <functional> <memory> <optional> <string> <vector> <map>)

# zivra_use_pch(<target> [<header target>]): <target> reuses the shared
# header, or <header target>'s (the tests' own, tests/CMakeLists.txt).
function(zivra_use_pch target)
  set(_from zivra_pch)
  if(ARGC GREATER 1)
    set(_from ${ARGV1})
  endif()
  # A test gathered into a folder's test executable (tests/CMakeLists.txt):
  # its own sources use the header, inside that executable.
  if(NOT TARGET ${target})
    get_property(_group GLOBAL PROPERTY "ZIVRA_TEST_GROUP:${target}")
    if(NOT _group)
      message(FATAL_ERROR "zivra_use_pch(${target}): no such target or test")
    endif()
    get_property(_sources GLOBAL PROPERTY "ZIVRA_TEST_SOURCES:${target}")
    # (any value of the property, OFF too, skips the header: unset it)
    set_property(SOURCE ${_sources} TARGET_DIRECTORY ${_group} PROPERTY SKIP_PRECOMPILE_HEADERS)
    get_target_property(_reused ${_group} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_reused)
      return()
    endif()
    set(target ${_group})
  endif()
  get_target_property(_reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(_reused)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_from})
endfunction()

# zivra_compiled_targets(<directory> <out>): the targets of <directory> and
# of every folder below it that compile sources (no interface or utility
# targets), for the passes that run once the whole tree is read.
function(zivra_compiled_targets dir out)
  set(_found)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _type STREQUAL "UTILITY")
      list(APPEND _found ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    zivra_compiled_targets(${_sub} _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# True in <out> when AUTOMOC of <target> has a header to run moc on: a
# listed header, or the header beside a listed source, that declares a
# Q_OBJECT, Q_GADGET or Q_NAMESPACE.
function(_zivra_has_moc_headers target out)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_source_dir ${target} SOURCE_DIR)
  set(_found FALSE)
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_source_dir})
    if(_s MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" _s ${_s})
    elseif(NOT _s MATCHES "\\.h$")
      continue()
    endif()
    if(EXISTS ${_s})
      file(STRINGS ${_s} _hit REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
      if(_hit)
        set(_found TRUE)
        break()
      endif()
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# zivra_pch_generated_sources(<directory>): called once, at the end of the
# top-level CMakeLists.txt, when every target has its sources.
# - AUTOMOC's collection source of a target that uses the shared header: it
#   is empty for most targets (their sources include their own moc files),
#   and there loading the header (over a hundred megabytes, mostly page
#   faults) cost more than the empty file; where it holds the moc output of
#   the target's headers it parses the same Qt headers, and the shared
#   header halves it.
# - The sources Qt writes for each QML module (the plug-in class, its
#   initialiser and the cache loader, in targets of their own) include the
#   QML engine's headers: they use the shared header too.
function(zivra_pch_generated_sources dir)
  zivra_compiled_targets(${dir} _targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_reused ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT _reused AND _t MATCHES "^zivra_.*(plugin|plugin_init|_qmlcache)$"
       AND NOT _t STREQUAL "zivra_pch")
      target_precompile_headers(${_t} REUSE_FROM zivra_pch)
      # The shared header's own includes, should the compiler refuse the
      # precompiled form and read its text.
      target_link_libraries(${_t} PRIVATE Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)
      set(_reused zivra_pch)
    endif()
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_reused AND _automoc)
      _zivra_has_moc_headers(${_t} _mocs)
      if(NOT _mocs)
        get_target_property(_binary_dir ${_t} BINARY_DIR)
        set_source_files_properties(${_binary_dir}/${_t}_autogen/mocs_compilation.cpp
          TARGET_DIRECTORY ${_t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()
