# Ordered lists: HeaderLines and its template.
http_messages_unit_test(http_messages_list_value_test tests/list_value_test.cc)
http_messages_unit_test(http_messages_list_template_test tests/list_template_test.cc)
