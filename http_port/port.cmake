# The socket-backed port HTTPmsg_PT joins deliverable http_socket_port, on our socket layer.
target_sources(http_socket_port PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/HTTPmsg_PT.cc)
target_link_libraries(http_socket_port PRIVATE socket_layer)

# The port's header for the modules that own a port object (linking the library would make it needed).
add_library(http_socket_port_headers INTERFACE)
target_include_directories(http_socket_port_headers INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}
                           $<TARGET_PROPERTY:socket_layer,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(http_socket_port_headers INTERFACE http_messages_headers)

# In process: parameter texts, client ids of decoded messages, the map hint, destruction.
hss_unit_test(http_socket_port_test SOURCES tests/HTTPmsg_PT_Tests_unit.cc
              MODULES http_messages http_port_base http_socket_port)
target_link_libraries(http_socket_port_test PRIVATE http_socket_port_headers)

# Over loopback in parallel mode, against nginx, an HTTP/1.0 server, curl and the port itself.
hss_test_module_library(http_socket_port_tests tests/HTTPmsg_PT_Tests.cc)
target_link_libraries(http_socket_port_tests PRIVATE http_socket_port_headers testkit)

if(NOT HSS_SANITIZE)
  # The deliverable resolves the runtime when the executor loads it.
  add_test(NAME http_socket_port_needs_no_runtime
    COMMAND sh -c "! readelf -d $<TARGET_FILE:http_socket_port> | grep -i 'NEEDED.*ttcn3'")

  set(HTTP_PT_PEERS ${CMAKE_CURRENT_BINARY_DIR}/peers)
  set(PEERS ${HTTP_PT_PEERS})
  configure_file(tests/HTTPmsg_PT_Tests.cfg.in ${CMAKE_CURRENT_BINARY_DIR}/HTTPmsg_PT_Tests.cfg @ONLY)
  hss_peers_fixture(http_socket_port_peers ${CMAKE_CURRENT_SOURCE_DIR}/tests/HTTPmsg_PT_Tests_peers.py
                    ${HTTP_PT_PEERS})

  function(http_socket_port_run name)
    hss_parallel_test(NAME ${name} CONFIG ${CMAKE_CURRENT_BINARY_DIR}/HTTPmsg_PT_Tests.cfg TIMEOUT 60
                      FIXTURE http_socket_port_peers ${ARGN})
  endfunction()

  set(unsupported use_connection_ASPs no_such_parameter server_mode local_port local_address remote_address
      remote_port halt_on_connection_reset nagling ssl_use_ssl ssl_use_session_resumption socket_debugging
      ssl_private_key_file)
  set(unsupported_warnings)
  foreach(p ${unsupported})
    list(APPEND unsupported_warnings "HTTPmsg__PT::set_parameter\\(\\): Unsupported Test Port parameter: ${p}$")
  endforeach()
  set(M HTTPmsg_PT_Tests)
  http_socket_port_run(http_socket_port_cases
    TESTS ${M}.TC_nginx_client ${M}.TC_http10_close ${M}.TC_http10_removal ${M}.TC_notified_failures
          ${M}.TC_quiet_client ${M}.TC_quiet_refused ${M}.TC_quiet_listen_in_use ${M}.TC_serve_curl
          ${M}.TC_stream_edges ${M}.TC_client_ids ${M}.TC_send_failed_reported ${M}.TC_send_failed_silent
          ${M}.TC_configured ${M}.TC_bad_notification_value ${M}.TC_bad_report_value
    EXPECT "TC_quiet_refused=error" "TC_quiet_listen_in_use=error" "TC_bad_notification_value=error"
           "TC_bad_report_value=error"
    LOG_HAS "Dynamic test case error: Cannot connect to server$"
            "Dynamic test case error: Cannot listen at port$"
            "Parameter value 'true' not recognized for parameter 'use_notification_ASPs'$"
            "Parameter value 'maybe' not recognized for parameter 'report_failed_message'$"
            ${unsupported_warnings}
            "HTTP: to switch on HTTP test port debugging, set the '\\*\\.HTTP\\.http_debugging := \"yes\" in the port's parameters\\.$"
            "Close: client 99 is not open; nothing done"
            "Close: client 2147483647 is not open; nothing done"
            "half-close: client 99 is not open; nothing done"
            "send: client 99 is not open; nothing sent"
            "send: no client id given and 2 connections are open; nothing done"
            "Sent on HTTP to system @HTTPmsg_Types.Connect : \\{ hostname := \"127.0.0.1\", portnumber := [0-9]+, use_ssl := false \\}$"
            "Message enqueued on HTTP from system @HTTPmsg_Types.HTTPMessage : \\{ response := \\{ client_id := 0, version_major := 1, version_minor := 1, statuscode := 200, "
            "Receive operation on port HTTP succeeded, message from system\\(\\): @HTTPmsg_Types.HTTPMessage : \\{ response := \\{ client_id := 0, "
            "Message enqueued on HTTP from system @HTTPmsg_Types.Send_failed : \\{ msg := \\{ request := \\{ client_id := 0, method := \"POST\", .* \\} \\}, already_half_closed := true \\}"
            "Message enqueued on HTTP from system @HTTPmsg_Types.Send_failed : \\{ msg := \\{ request := \\{ client_id := 99, .* \\} \\}, already_half_closed := false \\}"
            "HTTPmsg__PT::HTTP_decode, before calling incoming_message$"
            "HTTPmsg__PT::HTTP_decode, after calling incoming_message$"
    LOG_LACKS "Unsupported Test Port parameter: (server_backlog|ai_family|use_non_blocking_socket|client_TCP_reconnect|TCP_reconnect_attempts|TCP_reconnect_delay|ssl_allowed_ciphers_list|ssl_disable_TLSv1_1|use_notification_ASPs|Use_Notification_ASPs|REPORT_FAILED_MESSAGE)"
              "entering HTTPmsg__PT")

  http_socket_port_run(http_socket_port_trace TESTS ${M}.TC_trace_client ${M}.TC_trace_stream ${M}.TC_no_debug_log
    LOG_HAS "entering HTTPmsg__PT::set_parameter\\(use_notification_ASPs, yes\\)$"
            "leaving HTTPmsg__PT::set_parameter\\(http_debugging, yes\\)$"
            "entering HTTPmsg__PT::user_map\\(HTTP\\)$" "leaving HTTPmsg__PT::user_map\\(\\)$"
            "entering HTTPmsg__PT::user_unmap\\(HTTP\\)$" "leaving HTTPmsg__PT::user_unmap\\(\\)$"
            "entering HTTPmsg__PT::outgoing_send\\(Connect\\)$" "leaving HTTPmsg__PT::outgoing_send\\(Connect\\),client_id: 0$"
            "entering HTTPmsg__PT::outgoing_send\\(Listen\\)$" "leaving HTTPmsg__PT::outgoing_send\\(Listen\\)$"
            "entering HTTPmsg__PT::outgoing_send\\(Close\\)$" "leaving HTTPmsg__PT::outgoing_send\\(Close\\)$"
            "entering HTTPmsg__PT::outgoing_send\\(Half_close\\)$" "leaving HTTPmsg__PT::outgoing_send\\(Half_close\\)$"
            "entering HTTPmsg__PT::outgoing_send\\(HTTPMessage\\)$" "leaving HTTPmsg__PT::outgoing_send\\(HTTPMessage\\)$"
            "-------------- entering HTTPmsg__PT::Handle_Fd_Event\\(\\) - event received on a connection$"
            "leaving HTTPmsg__PT::Handle_Fd_Event\\(\\)$"
            "entering HTTPmsg__PT::client_connection_opened\\(0\\)$" "leaving HTTPmsg__PT::client_connection_opened\\(\\)$"
            "entering HTTPmsg__PT::listen_port_opened\\([0-9]+\\)$" "leaving HTTPmsg__PT::listen_port_opened\\(\\)$"
            "entering HTTPmsg__PT::message_incoming\\(\\)$" "leaving HTTPmsg__PT::message_incoming\\(\\)$"
            "HTTPmsg__PT::message_incoming\\(\\): decoding next message, len: [0-9]+$"
            "HTTPmsg__PT::remove_client\\(\\): decoding next message, len: [0-9]+$"
            "entering HTTPmsg__PT::peer_half_closed\\(client_id: 0\\)$" "leaving HTTPmsg__PT::peer_half_closed\\(client_id: 0\\)$"
            "entering HTTPmsg__PT::peer_connected\\(0\\)$" "leaving HTTPmsg__PT::peer_connected\\(\\)$"
            "entering HTTPmsg__PT::add_user_data\\(client_id: 0, use_ssl: no\\)$"
            "leaving HTTPmsg__PT::add_user_data\\(\\) with returning Abstract_Socket::add_user_data\\(\\)$"
            "entering HTTPmsg__PT::remove_user_data\\(client_id: 0$"
            "leaving HTTPmsg__PT::remove_user_data\\(\\) with returning Abstract_Socket::remove_user_data\\(\\)$"
            "entering HTTPmsg__PT::receive_message_on_fd\\(client_id: 0\\)$"
            "leaving HTTPmsg__PT::receive_message_on_fd\\(\\) with returning Abstract_Socket::receive_message_on_fd\\(\\)$"
            "entering HTTPmsg__PT::send_message_on_fd\\(client_id: 0\\)$"
            "leaving HTTPmsg__PT::send_message_on_fd\\(\\) with returning Abstract_Socket::send_message_on_fd\\(\\)$"
            "entering HTTPmsg__PT::remove_client\\(client_id: 0\\)$"
            "leaving HTTPmsg__PT::remove_client\\(\\) with returning Abstract_Socket::remove_client\\(\\)$"
            "using IN_ADDR_ANY as local host name"
    LOG_LACKS "to switch on HTTP test port debugging")

  http_socket_port_run(http_socket_port_tls
    TESTS ${M}.TC_tls_verified ${M}.TC_tls_wrong_ca ${M}.TC_tls_unverified ${M}.TC_tls_server
    LOG_HAS "certificate verify failed: IP address mismatch"
            "certificate verify failed: unable to get local issuer certificate"
            "entering HTTPmsg__PT::set_parameter\\(PASSWORD, \\*\\*\\*\\*\\)$"
            "leaving HTTPmsg__PT::set_parameter\\(PASSWORD, \\*\\*\\*\\*\\)$"
            "entering HTTPmsg__PT::add_user_data\\(client_id: [0-9]+, use_ssl: yes\\)$"
            "leaving HTTPmsg__PT::add_user_data\\(\\) with returning SSL_Socket::add_user_data\\(\\)$"
            "entering HTTPmsg__PT::add_user_data\\(client_id: 0, use_ssl: no\\)$"
            "leaving HTTPmsg__PT::receive_message_on_fd\\(\\) with returning SSL_Socket::receive_message_on_fd\\(\\)$"
            "leaving HTTPmsg__PT::send_message_on_fd\\(\\) with returning SSL_Socket::send_message_on_fd\\(\\)$"
            "leaving HTTPmsg__PT::remove_user_data\\(\\) with returning SSL_Socket::remove_user_data\\(\\)$"
            "leaving HTTPmsg__PT::remove_client\\(\\) with returning SSL_Socket::remove_client\\(\\)$"
    LOG_LACKS "key-pass-HTTPmsg")
endif()
