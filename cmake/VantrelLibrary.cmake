# vantrel_library(<name> <sources...> LINKS <libs...>)
# One static library for a folder; sub-folders that belong to it add sources with target_sources().
function(vantrel_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${VANTREL_FORMS_DIR})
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
