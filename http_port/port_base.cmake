# Deliverable http_port_base: module HTTPmsg_PortType (the port type base).
hss_module_library(http_port_base HTTPmsg_PortType.cc)
target_include_directories(http_port_base PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(http_port_base PRIVATE http_messages_headers)

# The port type base with a loop-back test port, in parallel mode.
hss_test_module_library(http_port_base_tests tests/HTTPmsg_PortType_Tests.cc)
target_link_libraries(http_port_base_tests PRIVATE http_messages_headers testkit)
target_include_directories(http_port_base_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(NOT HSS_SANITIZE)
  set(cfg ${CMAKE_CURRENT_SOURCE_DIR}/tests/port_base.cfg)
  hss_parallel_test(NAME http_port_base_system_side CONFIG ${cfg} TESTS HTTPmsg_PortType_Tests.TC_system_side
    LOG_HAS
      "PORTEVENT .*Sent on HTTP to system @HTTPmsg_Types.Close : \\{ client_id := 1 \\}"
      "PORTEVENT .*Message enqueued on HTTP from system @HTTPmsg_Types.Close : \\{ client_id := 1 \\} id 1"
      "PORTEVENT .*Receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.Close : \\{ client_id := 1 \\} id 1"
      "PORTEVENT .*Check-receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.Close : \\{ client_id := 1 \\} id 1"
      "Matching on port HTTP failed: Type of the first message in the queue is not @HTTPmsg_Types.HTTPMessage\\."
      "Matching on port HTTP will drop a message: Type of the first message in the queue is not @HTTPmsg_Types.HTTPMessage\\."
      "Receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.Connect_result: \\{ client_id := 8080 \\}"
      "Matching on port HTTP failed: Port is not started and the queue is empty\\.")
  hss_parallel_test(NAME http_port_base_errors CONFIG ${cfg}
    TESTS HTTPmsg_PortType_Tests.TC_star_template HTTPmsg_PortType_Tests.TC_not_specific
          HTTPmsg_PortType_Tests.TC_broadcast
    EXPECT "TC_star_template=error" "TC_not_specific=error" "TC_broadcast=error"
    LOG_HAS "Receive operation using '\\*' as matching template"
            "Performing a valueof or send operation on a non-specific template of type @HTTPmsg_Types.Close\\."
            "Broadcast send on port HTTP is not supported by this runtime\\.")
  hss_parallel_test(NAME http_port_base_connected CONFIG ${cfg}
    TESTS HTTPmsg_PortType_Tests.TC_connected HTTPmsg_PortType_Tests.TC_connect_refused
          HTTPmsg_PortType_Tests.TC_halted
    EXPECT "TC_connect_refused=error"
    LOG_HAS "Sent on HTTP to peer\\([0-9]+\\) @HTTPmsg_Types.HTTPMessage : \\{ erronous_msg := \\{ client_id := 4, msg := \"garbage\" \\} \\}"
            "A message that arrived on port HTTP has been discarded, because the port is not started\\."
            "Port HTTP does not support incoming message type @HTTPmsg_Types.Connect")
endif()
