# Tests of typekit's behaviour machinery: alternatives and defaults in process, then in parallel
# mode with a test module of their own.
hss_unit_test(typekit_alt_test SOURCES alt_test.cc)

hss_test_module_library(alt_tests Alt_Tests.cc)
if(NOT HSS_SANITIZE)
  set(M Alt_Tests)
  hss_parallel_test(NAME typekit_alternatives CONFIG alt.cfg
    TESTS ${M}.TC_guard_stops_done ${M}.TC_done_first_pass ${M}.TC_defaults_repeat_and_choose ${M}.TC_timer_branch
          ${M}.TC_all_impossible ${M}.TC_altstep_impossible
    EXPECT "TC_guard_stops_done=fail:Timeout of T_guard" "TC_all_impossible=error" "TC_altstep_impossible=error"
    LOG_HAS "Test case TC_guard_stops_done was stopped\\.$"
            "Altstep as_Tguard was activated as default, id 1$"
            "Dynamic test case error: None of the branches can be chosen in the alt statement in file Alt_Tests between lines 152 and 154\\.$"
            "Dynamic test case error: None of the branches can be chosen in altstep as_Tguard\\.$"
    LOG_LACKS "the stand-alone done ended without the guard" "Check failed" "a pass after the first")
endif()
