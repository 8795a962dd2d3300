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
metrics_checker_unit_test(metrics_checker_test ${CMAKE_CURRENT_LIST_DIR}/checker_test.cc)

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

# In parallel mode on components that extend Prometheus_Checker_CT, against one metrics server per
# page on 127.0.11.1 (Prometheus_Checker_Tests_peers.py, started and stopped as a fixture).
hss_test_module_library(metrics_checker_tests ${CMAKE_CURRENT_LIST_DIR}/Prometheus_Checker_Tests.cc)
target_link_libraries(metrics_checker_tests PRIVATE metrics_checker_headers testkit)
if(NOT HSS_SANITIZE)
  set(PEERS ${CMAKE_CURRENT_BINARY_DIR}/peers)
  set(CHECKER_CFG ${CMAKE_CURRENT_BINARY_DIR}/Prometheus_Checker_Tests.cfg)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Prometheus_Checker_Tests.cfg.in ${CHECKER_CFG} @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Prometheus_Checker_Tests_stats_off.cfg.in
                 ${CMAKE_CURRENT_BINARY_DIR}/Prometheus_Checker_Tests_stats_off.cfg @ONLY)
  set(PEERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/Prometheus_Checker_Tests_peers.py)
  hss_peers_fixture(metrics_checker_peers ${PEERS_SCRIPT} ${PEERS})
  # The real exporter's page comes from the system's Python, which has prometheus_client.
  find_program(CHECKER_EXPORTER_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set_tests_properties(metrics_checker_peers_start PROPERTIES ENVIRONMENT
                       "CHECKER_EXPORTER_PYTHON=${CHECKER_EXPORTER_PYTHON}")

  set(M Prometheus_Checker_Tests)
  function(metrics_checker_run name)
    hss_parallel_test(NAME ${name} CONFIG ${CHECKER_CFG} TIMEOUT 60 FIXTURE metrics_checker_peers ${ARGN})
  endfunction()

  # Every page that the tests serve as valid passes Prometheus's own check, the real exporter's too.
  add_test(NAME metrics_checker_pages_promtool COMMAND ${HSS_PYTHON} ${PEERS_SCRIPT} promtool ${PEERS})
  set_tests_properties(metrics_checker_pages_promtool PROPERTIES FIXTURES_REQUIRED metrics_checker_peers
                       ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

  # The pages that the parser accepts: the metrics of each, in page order, as the server says;
  # a page with status 404 is parsed all the same, after the adapter's fail.
  set(accepted empty plain no_final_line_feed no_final_line_feed_incomplete no_final_line_feed_help_alone
      incomplete_last blank_lines label_set name_suffix fifth_type_token timestamp negative wide twice status_404)
  list(TRANSFORM accepted PREPEND ${M}.TC_page_)
  metrics_checker_run(metrics_checker_pages_accepted TESTS ${accepted}
    EXPECT "TC_page_status_404=fail:Unexpected HTTP response { response := { client_id := 0, version_major := 1, version_minor := 1, statuscode := 404, statustext := \"Not Found\", header := { { header_name := \"Content-Type\", header_value := \"text/plain\" }, { header_name := \"Content-Length\", header_value := \"0\" } }, body := \"\" } }"
    LOG_HAS "Module Prometheus_Checker has the following parameters: \\{ mp_enable_stats := true \\}$"
            "Parsed page \"wide\": \\{ \\{ key := \\{ name := \"s6a_rx_ulr\", mtype := COUNTER \\(0\\) \\}, val := 123456789012345678901234567890 \\} \\}$"
    LOG_LACKS "Check failed")

  # The pages that end the test: the reason, and the source line of the shutdown or the error.
  function(metrics_checker_refused page expect)
    metrics_checker_run(metrics_checker_page_${page} TESTS ${M}.TC_page_${page} EXPECT "TC_page_${page}=${expect}"
                        LOG_HAS ${ARGN} LOG_LACKS "Parsed page")
  endfunction()
  function(metrics_checker_shutdown page line reason)
    metrics_checker_refused(${page} "fail:${reason}"
      "f_shutdown from file Prometheus_Checker, line ${line}: stopping the test case\\.$")
  endfunction()
  function(metrics_checker_error page line text)
    metrics_checker_run(metrics_checker_page_${page} TESTS ${M}.TC_page_${page} EXPECT "TC_page_${page}=error"
                        LOG_HAS "ERROR Prometheus_Checker:${line} Dynamic test case error: ${text}$"
                        LOG_LACKS "Parsed page" "f_shutdown from file")
  endfunction()
  set(line_text "Failed parsing Prometheus HTTP response line: ")
  set(type_text "Unknown Prometheus metric type: ")
  metrics_checker_shutdown(two_samples 123 "${line_text}\"hss_peers{realm=\\\"b\\\"} 2\"")
  metrics_checker_shutdown(no_help 123 "${line_text}\"# TYPE hss_peers gauge\"")
  metrics_checker_shutdown(no_type 129 "${line_text}\"hss_peers 2\"")
  metrics_checker_shutdown(three_tokens 134 "${line_text}{ \"#\", \"TYPE\", \"hss_peers\" }")
  metrics_checker_shutdown(histogram 109 "${type_text}\"histogram\"")
  metrics_checker_shutdown(summary 109 "${type_text}\"summary\"")
  metrics_checker_shutdown(untyped 109 "${type_text}\"untyped\"")
  metrics_checker_shutdown(capital_counter 109 "${type_text}\"Counter\"")
  metrics_checker_shutdown(crlf 109 "${type_text}\"counter\\r\"")  # the carriage return stays in the word
  metrics_checker_shutdown(other_sample 142 "${line_text}\"s6a_tx_ula 3\"")
  metrics_checker_shutdown(type_before_sample 109 "${type_text}\"gauges\"")
  set(str2int "The argument of function str2int\\(\\), which is ")
  metrics_checker_error(no_value 145
    "Index overflow in a value of type @Misc_Helpers\\.ro_charstring: The index is 1, but the value has only 1 elements\\.")
  metrics_checker_error(fraction 145
    "${str2int}\"0\\.5\", does not represent a valid integer value\\. Invalid character `\\.' was found at index 1\\.")
  metrics_checker_error(nan 145
    "${str2int}\"NaN\", does not represent a valid integer value\\. Invalid character `N' was found at index 0\\.")
  # A blank inside a label value moves the value token.
  metrics_checker_error(label_blank 145
    "${str2int}\"domain\\\\\"}\", does not represent a valid integer value\\. Invalid character `d' was found at index 0\\.")
  # A byte above 127 makes the body binary (the adapter's fail first).
  metrics_checker_error(utf8_help 155
    "Using non-selected field response in a value of union type @HTTPmsg_Types\\.HTTPMessage\\.")
  # The real exporter writes every value as a float: its groups pass, its first value "1.0" is no
  # decimal integer.
  metrics_checker_error(exporter 145
    "${str2int}\"1\\.0\", does not represent a valid integer value\\. Invalid character `\\.' was found at index 1\\.")
  # Snapshots and expectations against counters that move as the page is fetched, one run per
  # case (the polls pause 1 s each). Keys and metrics in reason texts, and as regular expressions.
  set(rx "{ name := \"s6a_rx_ulr\", mtype := COUNTER (0) }")
  set(tx "{ name := \"s6a_tx_ula\", mtype := COUNTER (0) }")
  set(rx_key "\\{ name := \"s6a_rx_ulr\", mtype := COUNTER \\(0\\) \\}")
  set(tx_key "\\{ name := \"s6a_tx_ula\", mtype := COUNTER \\(0\\) \\}")
  set(went_on "went on after the end of the test")
  function(metrics_checker_poll case)
    metrics_checker_run(metrics_checker_poll_${case} TESTS ${M}.TC_${case} ${ARGN})
  endfunction()
  # Growth 1 and 2 ignored while converging, 3 met on the third poll; the gauge without an
  # expectation is not logged.
  metrics_checker_poll(rising
    LOG_HAS "EXP mismatch: \\{ key := ${rx_key}, val := 101 \\} vs exp \\{ key := ${rx_key}, min := 3, max := 3 \\} \\| use_snapshot=true, snapshot=\\{ \\{ key := ${rx_key}, val := 100 \\}, \\{ key := ${tx_key}, val := 200 \\} \\}$"
            "Waiting convergence: Ignoring metric mismatch metric=\\{ key := ${rx_key}, val := 101 \\} expect=\\{ key := ${rx_key}, min := 3, max := 3 \\}$"
            "Waiting convergence: Ignoring metric mismatch metric=\\{ key := ${tx_key}, val := 202 \\} expect=\\{ key := ${tx_key}, min := 3, max := 3 \\}$"
            "EXP match: \\{ key := ${tx_key}, val := 203 \\} vs exp \\{ key := ${tx_key}, min := 3, max := 3 \\}$"
    LOG_LACKS "EXP.*process_open_fds" "Check failed")
  # No growth: after the timer of 1.5 s, with the log of what was missed.
  metrics_checker_poll(frozen EXPECT "TC_frozen=fail:Timeout waiting for metrics { { key := ${rx}, min := 1, max := 1 } }{ false }"
    LOG_HAS "USER Prometheus_Checker:324 Timeout waiting for ${rx_key} \\(min: 1, max: 1\\)$"
    LOG_LACKS "Check failed")
  # A growth of 2 for 1..1: fails at once, or is ignored while converging until the timer expires.
  metrics_checker_poll(jump
    EXPECT "TC_jump=fail:Metric failed expectation { key := ${tx}, val := 2 } vs { key := ${tx}, min := 1, max := 1 }"
    LOG_HAS "USER Prometheus_Checker:341 Metric: \\{ key := ${tx_key}, val := 2 \\}$"
            "USER Prometheus_Checker:342 Expect: \\{ key := ${tx_key}, min := 1, max := 1 \\}$"
    LOG_LACKS "Waiting convergence" "Check failed")
  metrics_checker_poll(jump_converge
    EXPECT "TC_jump_converge=fail:Timeout waiting for metrics { { key := ${tx}, min := 1, max := 1 } }{ false }"
    LOG_HAS "Waiting convergence: Ignoring metric mismatch metric=\\{ key := ${tx_key}, val := 2 \\} expect=\\{ key := ${tx_key}, min := 1, max := 1 \\}$"
    LOG_LACKS "Metric: " "Check failed")
  # Converging, s6a_rx_ulr met on the first poll and out of bounds on the second: fails.
  metrics_checker_poll(climb
    EXPECT "TC_climb=fail:Metric failed expectation { key := ${rx}, val := 2 } vs { key := ${rx}, min := 1, max := 1 }"
    LOG_HAS "EXP match: \\{ key := ${rx_key}, val := 1 \\} vs exp \\{ key := ${rx_key}, min := 1, max := 1 \\}$"
            "Waiting convergence: Ignoring metric mismatch metric=\\{ key := ${tx_key}, val := 5 \\}"
    LOG_LACKS "Check failed")
  # s6a_rx_ulr as a gauge on the page: a mismatch of the counter's expectation; never in a
  # snapshot of the counter.
  metrics_checker_poll(gauge_named
    EXPECT "TC_gauge_named=fail:Metric failed expectation { key := { name := \"s6a_rx_ulr\", mtype := GAUGE (1) }, val := 1 } vs { key := ${rx}, min := 1, max := 1 }"
    LOG_LACKS "Check failed")
  metrics_checker_poll(gauge_named_snapshot EXPECT "TC_gauge_named_snapshot=fail:Timeout waiting for metrics: { ${rx} }{ false }"
    LOG_HAS "USER Prometheus_Checker:211 Timeout waiting for \"s6a_rx_ulr\"$"
            "f_shutdown from file Prometheus_Checker, line 224: stopping the test case\\.$"
    LOG_LACKS "${went_on}")
  # The growth of a key that the snapshot lacks.
  metrics_checker_poll(not_in_snapshot
    EXPECT "TC_not_in_snapshot=fail:Metric ${tx} not found in snapshot { { key := ${rx}, val := 100 } }"
    LOG_HAS "f_shutdown from file Prometheus_Checker, line 276: stopping the test case\\.$"
    LOG_LACKS "${went_on}")
  # No expectation, no key: no fetch and no verdict. Then the seven startable functions started
  # by name on a component of type Prometheus_Checker_CT, both sides of each start logged.
  set(init_args "\\(\"127\\.0\\.11\\.1\", [0-9]+\\)")
  set(growth "\\(\\{ \\{ key := ${tx_key}, min := 1, max := 1 \\} \\}, true, \\{ \\{ key := ${tx_key}, val := 199 \\} \\}, 10\\.000000\\)")
  set(on_checker " on component checker\\([0-9]+\\)\\.$")
  metrics_checker_run(metrics_checker_start_by_name TESTS ${M}.TC_nothing_expected ${M}.TC_start_by_name
    LOG_HAS "Starting function f_prometheus_init${init_args}${on_checker}" "Starting function f_prometheus_init${init_args}\\.$"
            "Starting function f_prometheus_get_http_metrics\\(\\)${on_checker}"
            "Starting function f_prometheus_get_http_metrics\\(\\)\\.$"
            "Starting function f_prometheus_get_metrics\\(\\)${on_checker}" "Starting function f_prometheus_get_metrics\\(\\)\\.$"
            "Starting function f_prometheus_snapshot\\(\\{ ${rx_key} \\}, 10\\.000000\\)${on_checker}"
            "Starting function f_prometheus_expect_ext\\(\\{ \\{ key := ${rx_key}, min := 100, max := 100 \\} \\}, false, false, \\{ \\}, 10\\.000000\\)\\.$"
            "Starting function f_prometheus_expect\\(\\{ \\{ key := ${rx_key}, min := 100, max := 100 \\} \\}, false, 10\\.000000\\)${on_checker}"
            "Starting function f_prometheus_expect_from_snapshot${growth}${on_checker}"
            "Starting function f_prometheus_expect_from_snapshot${growth}\\.$"
    LOG_LACKS "Check failed")

  # mp_enable_stats false: the snapshot is empty without a fetch, and the growth since it ends the test.
  hss_parallel_test(NAME metrics_checker_stats_off CONFIG ${CMAKE_CURRENT_BINARY_DIR}/Prometheus_Checker_Tests_stats_off.cfg
    TESTS ${M}.TC_stats_off TIMEOUT 60 FIXTURE metrics_checker_peers
    EXPECT "TC_stats_off=fail:Metric ${rx} not found in snapshot { }"
    LOG_HAS "Module Prometheus_Checker has the following parameters: \\{ mp_enable_stats := false \\}$"
            "f_shutdown from file Prometheus_Checker, line 276: stopping the test case\\.$"
    LOG_LACKS "${went_on}" "Check failed")
  # Only "mp_enable_stats", only a boolean: the host controller refuses the configuration.
  foreach(bad misspelt not_boolean)
    hss_parallel_test(NAME metrics_checker_parameter_${bad} CONFIG ${CMAKE_CURRENT_LIST_DIR}/Prometheus_Checker_Tests_${bad}.cfg
      TESTS ${M}.TC_nothing_expected)
  endforeach()
  set(no_test "FAIL: TC_nothing_expected: did not run")
  set_tests_properties(metrics_checker_parameter_misspelt PROPERTIES PASS_REGULAR_EXPRESSION
    "HC@[^:]*: Error while setting parameter field 'Prometheus_Checker\\.mp_enable_Stats' to 'false': Module parameter cannot be set, because no parameter with +name 'mp_enable_Stats' exists in module 'Prometheus_Checker'\\..*${no_test}")
  set_tests_properties(metrics_checker_parameter_not_boolean PROPERTIES PASS_REGULAR_EXPRESSION
    "HC@[^:]*: Error while setting parameter field 'Prometheus_Checker\\.mp_enable_stats' to '1': Type mismatch: boolean value was expected instead of integer\\..*${no_test}")
endif()
