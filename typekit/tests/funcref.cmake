# Function references: texts and logs in-process; transfer, templates and start between components.
hss_unit_test(typekit_funcref_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/funcref_test.cc)

hss_test_module_library(funcref_tests ${CMAKE_CURRENT_SOURCE_DIR}/FuncRef_Tests.cc)
target_link_libraries(funcref_tests PRIVATE testkit)
if(NOT HSS_SANITIZE)
  hss_parallel_test(NAME typekit_funcref_transfer CONFIG funcref.cfg
    TESTS FuncRef_Tests.TC_funcref_apply FuncRef_Tests.TC_funcref_start
    LOG_HAS "Starting function f_apply\\(refers\\(FuncRef_Tests.f_body_a\\), \\(refers\\(FuncRef_Tests.f_body_a\\), refers\\(FuncRef_Tests.f_body_b\\)\\), complement\\(refers\\(FuncRef_Tests.f_body_a\\), refers\\(FuncRef_Tests.f_body_b\\)\\), \\{ create_cb := refers\\(FuncRef_Tests.f_body_b\\), calc_cb := refers\\(FuncRef_Tests.f_calc_sum\\), raw := false \\}\\)\\.$"
            "Starting function f_body_a\\(\\) on component body\\([0-9]+\\)\\."
            "Starting function f_calc_sum\\(39, \"abc\"\\)\\.$")
  hss_parallel_test(NAME typekit_funcref_mismatch CONFIG funcref.cfg TESTS FuncRef_Tests.TC_funcref_mismatch
    EXPECT "TC_funcref_mismatch=fail:the value list does not match the body")
endif()
