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
