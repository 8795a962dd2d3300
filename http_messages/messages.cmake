# The HTTP and connection-control messages of HTTPmsg_Types, and the codec declarations.
target_sources(http_messages PRIVATE Message_Types.cc)

http_messages_unit_test(http_messages_union_test tests/union_test.cc)
http_messages_unit_test(http_messages_empty_record_test tests/empty_record_test.cc)
http_messages_unit_test(http_messages_messages_test tests/messages_test.cc)

# Every message type between two components, as a value over a port and as a template argument.
hss_test_module_library(http_messages_tests tests/HTTPmsg_Messages_Tests.cc)
target_link_libraries(http_messages_tests PRIVATE testkit http_messages_headers)
if(NOT HSS_SANITIZE)
  hss_parallel_test(NAME http_messages_transfer CONFIG tests/messages.cfg TESTS HTTPmsg_Messages_Tests.TC_messages
    LOG_HAS "Starting function f_check\\(\\{ client_id := omit, .*statuscode := \\(204, 200\\).*\\)\\.$")
  hss_parallel_test(NAME http_messages_transfer_mismatch CONFIG tests/messages.cfg
    TESTS HTTPmsg_Messages_Tests.TC_messages_mismatch
    EXPECT "TC_messages_mismatch=fail:@HTTPmsg_Types.Listen did not match its template")
endif()
http_messages_unit_test(http_messages_field_descriptor_test tests/field_descriptor_test.cc)
