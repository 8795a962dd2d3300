# Tests of module HSS_Tests: in process, and in parallel mode through the executor against
# stand-in HSSs on 127.0.15.0/24 (one per set of switches), and the main job.

# In process: every module library that the suite's calls resolve against.
set(HSS_SUITE_MODULES hss_suite metrics_checker http_client http_messages http_port_base http_socket_port
    utility_modules diameter_layer diameter_emulation)
hss_unit_test(hss_suite_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/suite_test.cc MODULES ${HSS_SUITE_MODULES})
target_link_libraries(hss_suite_test PRIVATE metrics_checker_headers diameter_layer_headers)
target_include_directories(hss_suite_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                           ${PROJECT_SOURCE_DIR}/platform/diameter/tests)

if(HSS_SANITIZE)
  return()
endif()

# hss_suite_config(name N impl extra): the configuration name.cfg of a run against 127.0.15.N from
# 127.0.15.N+1, with that implementation and those more lines.
# hss_suite_standin(fixture N [args...]): the stand-in at 127.0.15.N started with args, as that fixture.
function(hss_suite_config name n impl extra)
  set(HSS_IP 127.0.15.${n})
  math(EXPR local "${n} + 1")
  set(LOCAL_IP 127.0.15.${local})
  set(IMPL ${impl})
  set(EXTRA "${extra}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/HSS_Tests.cfg.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.cfg @ONLY)
endfunction()
function(hss_suite_standin fixture n)
  hss_standin_fixture(NAME ${fixture} WORKDIR ${CMAKE_BINARY_DIR}/runs/${fixture}
    ARGS --diameter 127.0.15.${n} --metrics 127.0.15.${n}:9090 ${ARGN})
endfunction()

# One run of the executor: a stand-in at 127.0.15.N started with ARGS (none with NO_STANDIN), the
# suite connecting from 127.0.15.N+1, the implementation IMPL (HSS_IMPL_OPEN5GS), more
# configuration lines in CONFIG.
#   hss_suite_run(name N [NO_STANDIN] [ARGS ...] [IMPL impl] [CONFIG line...] [TIMEOUT s] TESTS ... [EXPECT ...]
#                 [LOG_HAS ...] [LOG_LACKS ...] [LOG_ORDER ...])
function(hss_suite_run name n)
  cmake_parse_arguments(R "NO_STANDIN" "IMPL;TIMEOUT" "ARGS;CONFIG;TESTS;EXPECT;LOG_HAS;LOG_LACKS;LOG_ORDER" ${ARGN})
  set(IMPL HSS_IMPL_OPEN5GS)
  if(R_IMPL)
    set(IMPL ${R_IMPL})
  endif()
  string(REPLACE ";" "\n" EXTRA "${R_CONFIG}")
  if(NOT R_TIMEOUT)
    set(R_TIMEOUT 60)
  endif()
  hss_suite_config(${name} ${n} ${IMPL} "${EXTRA}")
  set(cfg ${CMAKE_CURRENT_BINARY_DIR}/${name}.cfg)
  set(fixture)
  if(NOT R_NO_STANDIN)
    hss_suite_standin(${name}_hss ${n} ${R_ARGS})
    set(fixture FIXTURE ${name}_hss)
  endif()
  list(TRANSFORM R_TESTS PREPEND HSS_Tests.)
  hss_parallel_test(NAME ${name} CONFIG ${cfg} EXECUTOR executor TIMEOUT ${R_TIMEOUT} ${fixture}
    TESTS ${R_TESTS} EXPECT ${R_EXPECT} LOG_HAS ${R_LOG_HAS} LOG_LACKS ${R_LOG_LACKS} LOG_ORDER ${R_LOG_ORDER})
endfunction()

set(tc1 TC_ulr_ula)
set(tc2 TC_ulr_ula_subscr_op_det_barring_7)
set(rx_key "[{] name := \"s6a_rx_ulr\", mtype := COUNTER [(]0[)] [}]")
set(tx_key "[{] name := \"s6a_tx_ula\", mtype := COUNTER [(]0[)] [}]")
set(expects "{ { key := { name := \"s6a_rx_ulr\", mtype := COUNTER (0) }, min := 1, max := 1 }, { key := { name := \"s6a_tx_ula\", mtype := COUNTER (0) }, min := 1, max := 1 } }")
set(on " on component [A-Za-z_0-9]+[(][0-9]+[)][.]$")

# Both test cases against the stand-in: the road of a test case in time order across the
# components' logs, the ULR's identifiers, the parameters as configured.
hss_suite_run(hss_suite_pass 10 TESTS ${tc1} ${tc2}
  LOG_ORDER
    # the main component: guard, emulation, capability exchange, the pause
    "Altstep as_Tguard was activated as default, id 1$"
    "Starting function main[(].*[)]${on}"
    "Diameter peer ready: capability exchange done$"
    # the proxy and the client session
    "Starting function f_diam_connhldr_ct_main[(]'001010000000000'H[)]${on}"
    "Starting function f_handler_init[(]refers[(]HSS_Tests[.]f_TC_ulr_ula[)], [{] imsi := '001010000000000'H, s6a_next_hbh_id := 1000, s6a_next_ete_id := 22220 [}][)]${on}"
    "Starting function f_handler_init[(]refers[(]HSS_Tests[.]f_TC_ulr_ula[)], .*[)][.]$"
    # the snapshot: one GET /metrics on a new connection
    "HTTP.*@HTTPmsg_Types[.]Connect : "
    "uri := \"/metrics\""
    "HTTP.*@HTTPmsg_Types[.]Close : "
    # the registration, the ULR, the ULA
    "S6a_PROC.*@DIAMETER_Emulation[.]DIAMETEREM_register_eteid : [{] ete_id := '000056CC'O"
    "S6a.*@DIAMETER_Types[.]PDU_DIAMETER : [{] version := 1, .*command_code := 316, .*hop_by_hop_id := '000003E8'O, end_to_end_id := '000056CC'O"
    "S6a.*@DIAMETER_Types[.]PDU_DIAMETER : [{] version := 1, flags := [{] r := false.*command_code := 316"
    # the check: each counter grew by one
    "EXP match: [{] key := ${rx_key}, val := [0-9]+ [}] vs exp [{] key := ${rx_key}, min := 1, max := 1 [}]$"
    "EXP match: [{] key := ${tx_key}, val := [0-9]+ [}] vs exp [{] key := ${tx_key}, min := 1, max := 1 [}]$"
    "Test case ${tc1} finished[.] Verdict: pass$"
    "Starting function f_handler_init[(]refers[(]HSS_Tests[.]f_TC_ulr_ula_subscr_op_det_barring_7[)], [{] imsi := '001010000000001'H, s6a_next_hbh_id := 1000, s6a_next_ete_id := 22220 [}][)]${on}"
    "Test case ${tc2} finished[.] Verdict: pass$"
  LOG_HAS "Starting function f_diam_connhldr_ct_main[(]'001010000000000'H[)][.]$"
          "Module HSS_Tests has the following parameters: [{] mp_hss_hostname := \"127[.]0[.]15[.]10\", mp_hss_port := 3868, mp_hss_prometheus_hostname := \"127[.]0[.]15[.]10\", mp_hss_prometheus_port := 9090, mp_diam_local_hostname := \"127[.]0[.]15[.]11\", mp_diam_local_port := 3868, .* mp_hss_impl := HSS_IMPL_OPEN5GS [(]0[)] [}]$"
  LOG_LACKS "Timeout of T_guard" "Dynamic test case error")

# The control part: both test cases for Open5GS, only the first for PyHSS, which reads no metrics page.
hss_suite_run(hss_suite_control_open5gs 20 TESTS control EXPECT "${tc1}=pass" "${tc2}=pass"
  LOG_ORDER "Executing control part of module HSS_Tests[.]$" "Test case ${tc1} finished[.] Verdict: pass$"
            "Test case ${tc2} finished[.] Verdict: pass$" "Execution of control part in module HSS_Tests finished[.]$")
hss_suite_run(hss_suite_control_pyhss 30 IMPL HSS_IMPL_PYHSS TESTS control EXPECT "${tc1}=pass"
  LOG_HAS "Execution of control part in module HSS_Tests finished[.]$"
  LOG_LACKS "Test case ${tc2}" "/metrics" "EXP match")
# Run by name under PyHSS, the barring case still checks the counters.
hss_suite_run(hss_suite_pyhss_barring 40 IMPL HSS_IMPL_PYHSS TESTS ${tc2}
  LOG_HAS "EXP match: [{] key := ${rx_key}")

# What ends a test case with its verdict and reason: never a pass, an error verdict or a hang.
set(unexpected "Received unexpected DIAMETER [{] version := 1, .*")
set(shutdown_224 "f_shutdown from file HSS_Tests, line 224: stopping the test case[.]$")
# The subscriber's answer carries other subscription data (barred, not granted).
hss_suite_run(hss_suite_other_subscription_data 50
  ARGS --subscriber 001010000000000:OPERATOR_DETERMINED_BARRING:7
  TESTS ${tc1} EXPECT "${tc1}=fail~${unexpected}command_code := 316, .*avps := .*"
  LOG_HAS "${shutdown_224}" LOG_LACKS "EXP match")
# An error answer (Experimental-Result DIAMETER_ERROR_USER_UNKNOWN) for a subscriber the HSS does not
# know, in place of the ULA with the subscription data.
hss_suite_run(hss_suite_unknown_subscriber 170 CONFIG "HSS_Tests.subscribers := { '001010000009999'H }"
  TESTS ${tc1} EXPECT "${tc1}=fail~${unexpected}command_code := 316, .*code := 298, flags := [{][^}]*[}], vendor_id := omit, data := [{] unsigned32 := 5001 [}].*"
  LOG_HAS "${shutdown_224}")
# A request of the HSS for the subscriber (Cancel-Location) comes in place of the ULA.
hss_suite_run(hss_suite_other_answer 60 ARGS --ulr-reply clr
  TESTS ${tc1} EXPECT "${tc1}=fail~${unexpected}r := true.*command_code := 317, .*"
  LOG_HAS "${shutdown_224}")
# The counters do not move: the check's timer (10 s) expires.
hss_suite_run(hss_suite_counters_frozen 70 ARGS --metrics-mode frozen
  TESTS ${tc1} EXPECT "${tc1}=fail:Timeout waiting for metrics ${expects}{ false, false }"
  LOG_HAS "Timeout waiting for ${rx_key} [(]min: 1, max: 1[)]$")
# They move by two: never within bounds while the check waits to converge, then its timer.
hss_suite_run(hss_suite_counters_double 80 ARGS --metrics-mode double
  TESTS ${tc1} EXPECT "${tc1}=fail:Timeout waiting for metrics ${expects}{ false, false }"
  LOG_HAS "Waiting convergence: Ignoring metric mismatch metric=[{] key := ${rx_key}, val := 2 [}]")
# No metrics page: the snapshot's first fetch fails on the status.
hss_suite_run(hss_suite_metrics_missing 90 ARGS --metrics-mode missing
  TESTS ${tc1} EXPECT "${tc1}=fail~Unexpected HTTP response .*statuscode := 404.*"
  LOG_LACKS "S6a.*PDU_DIAMETER : [{] version := 1, .*command_code := 316")
# The HSS never answers the ULR: the guard's full 60 s, then the main component stops.
hss_suite_run(hss_suite_no_answer 100 ARGS --ulr-reply none TIMEOUT 120
  TESTS ${tc1} EXPECT "${tc1}=fail:Timeout of T_guard" LOG_HAS "Test case ${tc1} was stopped[.]$")
# The HSS is not listening, or closes the connection right after the capability exchange: the
# emulation ends the test case at once.
hss_suite_run(hss_suite_not_listening 110 NO_STANDIN
  TESTS ${tc1} EXPECT "${tc1}=fail:Diameter connection to 127.0.15.110:3868 refused" LOG_LACKS "Timeout of T_guard")
hss_suite_run(hss_suite_closed_after_cea 120 ARGS --close-after-cea
  TESTS ${tc1} EXPECT "${tc1}=fail:Diameter connection closed by the peer" LOG_LACKS "Timeout of T_guard")

# Fewer subscribers than a test case reads: the index error on the main component, before any set-up.
hss_suite_run(hss_suite_one_subscriber 134 NO_STANDIN CONFIG "HSS_Tests.subscribers := { '001010000000000'H }"
  TESTS ${tc2} EXPECT "${tc2}=error"
  LOG_HAS "HSS_Tests:296 Dynamic test case error: Index overflow in a value of type @HSS_Tests[.]SubscriberConfigs: The index is 1, but the value has only 1 elements[.]$"
  LOG_LACKS "Creating new PTC")

# Module parameters: only the twelve names, written exactly; mp_hss_impl only its two words.
set(no_test "FAIL: ${tc1}: did not run")
hss_suite_run(hss_suite_parameter_capitals 130 NO_STANDIN CONFIG "HSS_Tests.MP_HSS_PORT := 3868" TESTS ${tc1})
set_tests_properties(hss_suite_parameter_capitals PROPERTIES PASS_REGULAR_EXPRESSION
  "no parameter with +name 'MP_HSS_PORT' exists in module 'HSS_Tests'.*${no_test}")
hss_suite_run(hss_suite_parameter_impl 132 NO_STANDIN IMPL HSS_IMPL_FREE5GC TESTS ${tc1})
set_tests_properties(hss_suite_parameter_impl PROPERTIES PASS_REGULAR_EXPRESSION
  "Invalid enumerated value for type @HSS_Tests[.]HSS_Impl[.].*${no_test}")

# The main job, scripts/run-suite: its output, exit status and JUnit report.
#   hss_main_job(name EXIT status PASS rx... [CONFIG cfg] [FIXTURE f] [LOCK]): the exit status, then
#   the output (and the JUnit report, the log files) matching the expressions in order.
function(hss_main_job name)
  cmake_parse_arguments(J "LOCK" "EXIT;CONFIG;FIXTURE" "PASS" ${ARGN})
  set(work ${CMAKE_BINARY_DIR}/runs/${name})
  set(args --workdir ${work})
  if(J_CONFIG)
    list(APPEND args --config ${J_CONFIG})
  endif()
  add_test(NAME ${name}
    COMMAND sh -c "out=$(\"$0\" \"$@\" 2>&1); echo \"exit=$?\"; echo \"$out\"; cat '${work}/junit.xml' 2>/dev/null; ls '${work}/run/logs'"
            ${PROJECT_SOURCE_DIR}/scripts/run-suite ${args})
  string(REPLACE ";" ".*" rx "exit=${J_EXIT};${J_PASS}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT HSS_BUILD=${CMAKE_BINARY_DIR} PASS_REGULAR_EXPRESSION "${rx}"
                       LABELS parallel TIMEOUT 60)
  if(J_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK standin_default_addresses)
  endif()
  if(J_FIXTURE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${J_FIXTURE})
  endif()
endfunction()

# The first form: the stand-in on the default addresses, both test cases, the report with both.
set(both_pass "  ${tc1}  +pass\n  ${tc2}  pass\nlogs: [^\n]*/runs/hss_main_job/run/logs\nJUnit report: [^\n]*/junit[.]xml\nEvery verdict is pass[.]\n")
hss_main_job(hss_main_job LOCK EXIT 0
  PASS "against the stand-in HSS: Diameter 127[.]0[.]0[.]4:3868" "${both_pass}"
       "<testsuite name='HSS_Tests' tests='2' failures='0' errors='0'"
       "<testcase classname='HSS_Tests' name='${tc1}'" "<testcase classname='HSS_Tests' name='${tc2}'"
       "executor[.][^\n]*-mtc[.]log")
# Both test cases connected from 127.0.0.1 port 3868; neither left it in TIME_WAIT.
add_test(NAME hss_main_job_no_time_wait COMMAND sh -c "! ss -Htan state time-wait src 127.0.0.1 | grep -q '127.0.0.1:3868 '")
set_tests_properties(hss_main_job_no_time_wait PROPERTIES DEPENDS hss_main_job RESOURCE_LOCK standin_default_addresses
                     LABELS parallel)
# The second form: a configuration file that names the HSS (here a stand-in on 127.0.15.140), and
# one that names addresses where nothing listens: a clear fail at once.
function(hss_main_job_config name n)
  hss_suite_config(${name} ${n} HSS_IMPL_OPEN5GS "")
  hss_main_job(${name} CONFIG ${CMAKE_CURRENT_BINARY_DIR}/${name}.cfg ${ARGN})
endfunction()
hss_suite_standin(hss_main_job_config_hss 140)
hss_main_job_config(hss_main_job_config 140 FIXTURE hss_main_job_config_hss EXIT 0
  PASS "against the HSS that [^\n]*/hss_main_job_config[.]cfg names" "  ${tc1}  +pass\n  ${tc2}  pass\n"
       "Every verdict is pass[.]")
set(refused "Diameter connection to 127[.]0[.]15[.]150:3868 refused")
hss_main_job_config(hss_main_job_refused 150 EXIT 1
  PASS "  ${tc1}  +fail: ${refused}\n  ${tc2}  fail: ${refused}\n" "Not every verdict is pass[.]"
       "<testsuite name='HSS_Tests' tests='2' failures='2'")

# The report line of each kind of verdict (a dynamic error on a component or the main component,
# a component that dies, a reason past 300 characters, a pass), each against a stand-in of its own
# on 127.0.15.180 to 189.
add_test(NAME hss_main_job_report_lines COMMAND ${HSS_PYTHON} -m unittest -v report_lines
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(hss_main_job_report_lines PROPERTIES LABELS parallel TIMEOUT 240
  ENVIRONMENT "HSS_BUILD=${CMAKE_BINARY_DIR};STANDIN_HSS=${HSS_STANDIN_SCRIPT};RUNS=${CMAKE_BINARY_DIR}/runs/hss_main_job_report_lines;PYTHONDONTWRITEBYTECODE=1")
# scripts/setup's package installation as root, through sudo, and with neither (stubs in place of apt-get).
add_test(NAME hss_setup_privileges COMMAND ${HSS_PYTHON} -m unittest -v setup_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(hss_setup_privileges PROPERTIES LABELS unit TIMEOUT 60 ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
