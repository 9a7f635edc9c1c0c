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

function(zivra_use_pch target)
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
  target_precompile_headers(${target} REUSE_FROM zivra_pch)
  # Not for AUTOMOC's collection source: it is empty for most targets (their
  # sources include their own moc files), and loading the header (over a
  # hundred megabytes) cost it a few seconds, mostly page faults.
  get_target_property(_binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${_binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
