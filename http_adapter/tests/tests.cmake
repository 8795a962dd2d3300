# Tests of module HTTP_Adapter: in process, and in parallel mode against real servers on loopback.
hss_unit_test(http_client_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/adapter_test.cc
              MODULES http_client http_messages http_port_base http_socket_port utility_modules)
target_link_libraries(http_client_test PRIVATE http_client_headers)
