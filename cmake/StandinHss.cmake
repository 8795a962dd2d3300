# The stand-in HSS as a ctest fixture, for tests in any folder.
#   hss_standin_fixture(NAME <fixture> WORKDIR <dir> [ARGS <start options>...])
# adds the tests <fixture>_start (FIXTURES_SETUP) and <fixture>_stop (FIXTURES_CLEANUP); a test
# that says FIXTURES_REQUIRED <fixture> runs while the stand-in listens. The options are those of
# `standin-hss start` (standin_hss/README.md).
set(HSS_STANDIN_SCRIPT ${CMAKE_BINARY_DIR}/standin_hss/standin-hss CACHE INTERNAL "The stand-in HSS's start script")

function(hss_standin_fixture)
  cmake_parse_arguments(F "" "NAME;WORKDIR" "ARGS" ${ARGN})
  if(NOT F_NAME OR NOT F_WORKDIR)
    message(FATAL_ERROR "hss_standin_fixture: NAME and WORKDIR are required")
  endif()
  add_test(NAME ${F_NAME}_start COMMAND ${HSS_STANDIN_SCRIPT} start --workdir ${F_WORKDIR} ${F_ARGS})
  add_test(NAME ${F_NAME}_stop COMMAND ${HSS_STANDIN_SCRIPT} stop --workdir ${F_WORKDIR})
  set_tests_properties(${F_NAME}_start PROPERTIES FIXTURES_SETUP ${F_NAME} LABELS standin TIMEOUT 30)
  set_tests_properties(${F_NAME}_stop PROPERTIES FIXTURES_CLEANUP ${F_NAME} LABELS standin TIMEOUT 30)
endfunction()
