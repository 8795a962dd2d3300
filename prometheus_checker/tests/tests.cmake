# Tests of module Prometheus_Checker: in process, and in parallel mode against metrics servers on
# loopback.

# In process: the module libraries that the checker's calls resolve against.
set(METRICS_CHECKER_MODULES metrics_checker http_client http_messages http_port_base http_socket_port
    utility_modules)
function(metrics_checker_unit_test name)
  hss_unit_test(${name} SOURCES ${ARGN} MODULES ${METRICS_CHECKER_MODULES})
  target_link_libraries(${name} PRIVATE metrics_checker_headers)
endfunction()

metrics_checker_unit_test(metrics_checker_recursive_test ${CMAKE_CURRENT_LIST_DIR}/recursive_test.cc)
metrics_checker_unit_test(metrics_checker_metric_types_test ${CMAKE_CURRENT_LIST_DIR}/metric_types_test.cc)
metrics_checker_unit_test(metrics_checker_set_value_test ${CMAKE_CURRENT_LIST_DIR}/set_value_test.cc)
metrics_checker_unit_test(metrics_checker_set_template_test ${CMAKE_CURRENT_LIST_DIR}/set_template_test.cc)

# Metrics and a superset template between components, in parallel mode.
hss_test_module_library(metrics_checker_type_tests ${CMAKE_CURRENT_LIST_DIR}/Prometheus_Types_Tests.cc)
target_link_libraries(metrics_checker_type_tests PRIVATE testkit metrics_checker_headers)
if(NOT HSS_SANITIZE)
  set(types_cfg ${CMAKE_CURRENT_LIST_DIR}/Prometheus_Types_Tests.cfg)
  # The peer logs the template and the expectations as it decoded them, and why a page did not match.
  hss_parallel_test(NAME metrics_checker_types_between_components CONFIG ${types_cfg}
    TESTS Prometheus_Types_Tests.TC_metrics Prometheus_Types_Tests.TC_metrics_refused
    LOG_HAS "Starting function f_match_metrics\\(superset\\(\\{ key := \\{ name := \"s6a_tx_ula\", mtype := COUNTER \\(0\\) \\}, val := 1 \\}, \\{ key := \\{ name := \"s6a_rx_ulr\", mtype := COUNTER \\(0\\) \\}, val := \\? \\}\\) length \\(2 \\.\\. infinity\\), \\{ .*max := 18446744073709551616 \\} \\}, false\\)\\.$"
            "with superset\\(.*\\) length \\(2 \\.\\. infinity\\) unmatched")
  hss_parallel_test(NAME metrics_checker_types_mismatch CONFIG ${types_cfg}
    TESTS Prometheus_Types_Tests.TC_metrics_missing
    EXPECT "TC_metrics_missing=fail:the metrics did not match their superset")
endif()
