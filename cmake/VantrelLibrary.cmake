# Headers the build writes (app/Version.h) are included like sources, from here.
set(VANTREL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# vantrel_library(<name> <sources...> LINKS <libs...>)
# One static library for a folder; sub-folders that belong to it add sources with target_sources().
function(vantrel_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${VANTREL_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${VANTREL_FORMS_DIR})
endfunction()

# vantrel_objects(<name> <sources...> LINKS <libs...> ENGINE <libs...>)
# Code that the engine does not contain: the windows and what only they use. It is compiled
# once, as position-independent objects (<name>_objects). The objects go into the windows
# module, which only a window run loads and which finds the engine in the program, and into the
# static library <name>, which links the ENGINE libraries as well, for tests. LINKS name
# libraries outside the engine (Qt Widgets, Qt Network); sub-folders add sources to
# <name>_objects.
function(vantrel_objects name)
  cmake_parse_arguments(ARG "" "" "LINKS;ENGINE" ${ARGN})
  add_library(${name}_objects OBJECT ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name}_objects PUBLIC ${CMAKE_SOURCE_DIR} ${VANTREL_GENERATED_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_LINKS})
  set_target_properties(${name}_objects PROPERTIES AUTOUIC_SEARCH_PATHS ${VANTREL_FORMS_DIR}
                                                   POSITION_INDEPENDENT_CODE ON)
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${VANTREL_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} ${ARG_ENGINE})
  set_property(GLOBAL APPEND PROPERTY VANTREL_WINDOW_OBJECTS ${name}_objects)
endfunction()

# vantrel_test(<name> LABEL <top folder> SOURCES <files...> LINKS <libs...>)
# A GoogleTest executable whose tests are found at test time and carry the label
# of the top folder they test. Widgets run on the offscreen platform (see TestMain.cpp).
function(vantrel_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} vantrel_test_support GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${VANTREL_FORMS_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
endfunction()
