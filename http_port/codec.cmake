# Deliverable http_socket_port (the wire codec and the bodies of enc_HTTPMessage and
# dec_HTTPMessage; the socket-backed port joins it), and the length function with its module.
hss_module_library(http_socket_port HTTPmsg_PT_codec.cc HTTPmsg_Types_codec.cc)
target_include_directories(http_socket_port PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(http_socket_port PRIVATE http_messages_headers)

hss_module_library(http_length_function HTTPmsg_MessageLen_Function.cc)
target_link_libraries(http_length_function PRIVATE http_messages_headers)
target_include_directories(http_length_function PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

hss_module_library(http_length_module HTTPmsg_MessageLen.cc)
target_include_directories(http_length_module PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

# In-process tests of the codec, the codec functions and the length function.
function(http_codec_unit_test name)
  hss_unit_test(${name} SOURCES ${ARGN} MODULES http_messages http_socket_port http_length_function http_length_module)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE http_messages_headers)
endfunction()

http_codec_unit_test(http_codec_test tests/codec_test.cc tests/wire.cc)
# Responses of real servers on loopback (nginx, python3 -m http.server), captured at test time.
find_program(HSS_NGINX nginx PATHS /usr/sbin)
find_program(HSS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
http_codec_unit_test(http_codec_peer_test tests/peer_test.cc tests/wire.cc)
target_compile_definitions(http_codec_peer_test PRIVATE HSS_NGINX="${HSS_NGINX}" HSS_PYTHON3="${HSS_PYTHON3}")
