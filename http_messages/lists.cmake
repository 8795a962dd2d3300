# Ordered lists: HeaderLines and its template.
http_messages_unit_test(http_messages_list_value_test tests/list_value_test.cc)
http_messages_unit_test(http_messages_list_template_test tests/list_template_test.cc)

# Header lists and their templates between components, in parallel mode.
hss_test_module_library(http_messages_list_tests tests/HTTPmsg_Types_Tests.cc)
target_link_libraries(http_messages_list_tests PRIVATE testkit http_messages_headers)
if(NOT HSS_SANITIZE)
  # The peer logs the template as it decoded it: permutation and length restriction included.
  hss_parallel_test(NAME http_messages_header_lines CONFIG tests/HTTPmsg_Types_Tests.cfg
    TESTS HTTPmsg_Types_Tests.TC_header_lines
    LOG_HAS "Module HTTPmsg_Types has the following parameters: \\{ tsp_socket_debugging := true, crlf_mode := ACCEPT \\(3\\) \\}$"
            "Starting function f_match_headers\\(\\{ permutation\\(\\{ header_name := .Host., header_value := .hss\\.example. \\}, \\{ header_name := .Accept., header_value := .\\*/\\*. \\}\\), \\* \\} length \\(2 \\.\\. 3\\)\\)\\.$")
  # A parameter name in the wrong letter case is no parameter of the module: the host controller
  # refuses the configuration and no test case runs.
  hss_parallel_test(NAME http_messages_misspelt_parameter CONFIG tests/HTTPmsg_Types_Tests_misspelt.cfg
    TESTS HTTPmsg_Types_Tests.TC_header_lines)
  set_tests_properties(http_messages_misspelt_parameter PROPERTIES PASS_REGULAR_EXPRESSION
    "HC@[^:]*: Error while setting parameter field 'HTTPmsg_Types\\.CRLF_mode' to 'ACCEPT': Module parameter cannot be set, because no parameter with +name 'CRLF_mode' exists in module 'HTTPmsg_Types'\\..*FAIL: TC_header_lines: did not run")
endif()
