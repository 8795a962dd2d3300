# The HTTP and connection-control messages of HTTPmsg_Types, and the codec declarations.
target_sources(http_messages PRIVATE Message_Types.cc)

# Test-only codec bodies for executables without the HTTP test port (http_socket_port): the
# module registers enc_HTTPMessage and dec_HTTPMessage, so some loaded library must define them.
add_library(http_codec_stub SHARED ${PROJECT_SOURCE_DIR}/testing/stubs/codec_stub.cc)
target_link_libraries(http_codec_stub PRIVATE titan_headers http_messages_headers)

# Every unit test of this folder loads the module, so it loads the stub too.
function(http_messages_link_codec_stub)
  get_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${t} PRIVATE "-Wl,--no-as-needed" http_codec_stub "-Wl,--as-needed")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL http_messages_link_codec_stub)

http_messages_unit_test(http_messages_union_test tests/union_test.cc)
http_messages_unit_test(http_messages_empty_record_test tests/empty_record_test.cc)
http_messages_unit_test(http_messages_messages_test tests/messages_test.cc)

# Every message type between two components, as a value over a port and as a template argument.
hss_test_module_library(http_messages_tests tests/HTTPmsg_Messages_Tests.cc)
target_link_libraries(http_messages_tests PRIVATE testkit http_messages_headers)
if(NOT HSS_SANITIZE)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)  # the driver's interpreter, in this folder's scope
  hss_parallel_test(NAME http_messages_transfer CONFIG tests/messages.cfg TESTS HTTPmsg_Messages_Tests.TC_messages
    LOG_HAS "Starting function f_check\\(\\{ client_id := omit, .*statuscode := \\(204, 200\\).*\\)\\.$")
  hss_parallel_test(NAME http_messages_transfer_mismatch CONFIG tests/messages.cfg
    TESTS HTTPmsg_Messages_Tests.TC_messages_mismatch
    EXPECT "TC_messages_mismatch=fail:@HTTPmsg_Types.Listen did not match its template")
endif()
