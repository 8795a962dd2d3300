# Tests of module HTTP_Adapter: in process, and in parallel mode against real servers on loopback.
hss_unit_test(http_client_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/adapter_test.cc
              MODULES http_client http_messages http_port_base http_socket_port utility_modules)
target_link_libraries(http_client_test PRIVATE http_client_headers)

# In parallel mode against nginx, a recorder of request bytes and servers that close after each
# answer, all on 127.0.9.1 (HTTP_Adapter_Tests_peers.py, started and stopped as a fixture).
hss_test_module_library(http_client_tests ${CMAKE_CURRENT_LIST_DIR}/HTTP_Adapter_Tests.cc)
target_link_libraries(http_client_tests PRIVATE http_client_headers testkit)
if(NOT HSS_SANITIZE)
  set(PEERS ${CMAKE_CURRENT_BINARY_DIR}/peers)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/HTTP_Adapter_Tests.cfg.in ${CMAKE_CURRENT_BINARY_DIR}/HTTP_Adapter_Tests.cfg
                 @ONLY)
  hss_peers_fixture(http_client_peers ${CMAKE_CURRENT_LIST_DIR}/HTTP_Adapter_Tests_peers.py ${PEERS})

  function(http_client_run name)
    hss_parallel_test(NAME ${name} CONFIG ${CMAKE_CURRENT_BINARY_DIR}/HTTP_Adapter_Tests.cfg TIMEOUT 60
                      FIXTURE http_client_peers ${ARGN})
  endfunction()

  set(M HTTP_Adapter_Tests)
  set(nginx "\\{ http_host := \"127.0.9.1\", http_port := [0-9]+, use_ssl := false \\}")
  set(resp2xx "\\{ response := \\{ client_id := \\?, version_major := \\?, version_minor := \\?, statuscode := \\(200 \\.\\. 299\\), statustext := \\?, header := \\?, body := \\? \\} \\}")
  http_client_run(http_client_transactions
    TESTS ${M}.TC_get_nginx ${M}.TC_post_nginx ${M}.TC_binary_response ${M}.TC_keep_connection ${M}.TC_wire_get
          ${M}.TC_wire_post ${M}.TC_wire_binary ${M}.TC_close_after_each ${M}.TC_start_by_name
    LOG_HAS
      # the old connection's Half_close, taken off while the next connection result is awaited
      "Receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.Half_close : \\{ client_id := 0 \\}"
      # both sides of each start: the starting component's line names the target
      "Starting function f_http_init\\(omit\\) on component adapter\\([0-9]+\\)\\.$"
      "Starting function f_http_init\\(omit\\)\\.$"
      "Starting function f_http_tx_request\\(\"/hello.txt\", \"GET\", omit, omit, \"application/json\", \\{ \\}, 2\\.000000, omit, ${nginx}\\) on component adapter\\([0-9]+\\)\\.$"
      "Starting function f_http_tx_request\\(\"/hello.txt\", \"GET\", omit, omit, \"application/json\", \\{ \\}, 2\\.000000, omit, ${nginx}\\)\\.$"
      "Starting function f_http_rx_response\\(${resp2xx}, 2\\.000000, omit, false\\) on component adapter\\([0-9]+\\)\\.$"
      "Starting function f_http_rx_response\\(${resp2xx}, 2\\.000000, omit, false\\)\\.$"
      "Starting function f_http_transact\\(\"/hello.txt\", \"GET\", omit, omit, \"application/json\", ${resp2xx}, 2\\.000000, \\{ \\}, omit, false, ${nginx}\\) on component adapter\\([0-9]+\\)\\.$"
      "Starting function f_http_transact\\(\"/hello.txt\", \"GET\", omit, omit, \"application/json\", ${resp2xx}, 2\\.000000, \\{ \\}, omit, false, ${nginx}\\)\\.$")

  set(unexpected "Unexpected HTTP response { response := { client_id := 0, version_major := 1, version_minor := 1")
  set(unexpected_rx "Unexpected HTTP response \\{ response := \\{ client_id := 0, version_major := 1, version_minor := 1")
  http_client_run(http_client_failures
    TESTS ${M}.TC_binary_unexpected ${M}.TC_status_nginx ${M}.TC_status_recorder ${M}.TC_both_bodies
          ${M}.TC_head_blocks ${M}.TC_no_response ${M}.TC_refused ${M}.TC_quiet_connect ${M}.TC_no_pars ${M}.TC_no_init
    EXPECT "TC_binary_unexpected=fail" "TC_status_nginx=fail"
           "TC_status_recorder=fail:${unexpected}, statuscode := 503, statustext := \"Service Unavailable\", header := { { header_name := \"Content-Length\", header_value := \"11\" } }, body := \"unavailable\" } }"
           "TC_both_bodies=fail:either binary_body or body must be used (a request can contain either ASCII data or binary data, not both!"
           "TC_head_blocks=fail:Timeout waiting for HTTP response"
           "TC_no_response=fail:Timeout waiting for HTTP response"
           "TC_refused=fail:Timeout waiting for HTTP response"
           "TC_quiet_connect=fail:Timeout waiting for completion of HTTP connection"
           "TC_no_pars=fail:no HTTP parameters set"
           "TC_no_init=error"
    LOG_HAS
      "Test case TC_binary_unexpected finished\\. Verdict: fail reason: Unexpected \\(binary\\) HTTP response \\{ response_binary := \\{ client_id := 0, version_major := 1, version_minor := 1, statuscode := 200, statustext := \"OK\", .* body := '000102"
      "Test case TC_status_nginx finished\\. Verdict: fail reason: ${unexpected_rx}, statuscode := 404, statustext := \"Not Found\""
      "Sent on HTTP to system @HTTPmsg_Types.Close : \\{ client_id := omit \\}$"
      "setverdict\\(fail\\): fail -> fail reason: \"Timeout waiting for HTTP response\""
      "Sent on HTTP to system @HTTPmsg_Types.HTTPMessage : \\{ request := \\{ client_id := -1, method := \"GET\", uri := \"/refused\""
      "Dynamic test case error: Performing a valueof or send operation on a non-specific template of type @HTTP_Adapter.HTTP_Adapter_Params\\.$"
    LOG_LACKS "went on after the stop"
              # TC_head_blocks: the Half_close behind the response is never taken
              "Receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.Half_close")
endif()
