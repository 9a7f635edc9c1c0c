# The application finds its registered objects by type, never by a class
# name in a string, which would find nothing, silently, once the class is
# renamed or moved: no registry look-up by a literal name in its C++, and
# the core's QML reaches the core's objects through typed accessors.
# cmake -DSOURCE_DIR=<tree> -P this file
file(GLOB_RECURSE _sources "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.h")
file(GLOB_RECURSE _core_views "${SOURCE_DIR}/app/core/*.qml")
set(_found)
function(zivra_find_lookups files pattern)
  foreach(_file IN LISTS files)
    file(READ "${_file}" _text)
    string(REGEX MATCHALL "${pattern}" _matches "${_text}")
    foreach(_match IN LISTS _matches)
      list(APPEND _found "${_file}: ${_match}")
    endforeach()
  endforeach()
  set(_found "${_found}" PARENT_SCOPE)
endfunction()
zivra_find_lookups("${_sources}" "find\\((QStringLiteral\\(|QByteArrayLiteral\\(|QByteArray\\()?\"[A-Z][A-Za-z]*\"")
zivra_find_lookups("${_core_views}" "globalController\\([^)]*\\)")
if(_found)
  list(JOIN _found "\n" _text)
  message(FATAL_ERROR "Look-ups by a name in a string:\n${_text}")
endif()
message(STATUS "every look-up is typed")
