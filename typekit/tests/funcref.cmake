# Function references: texts and logs in-process; transfer, templates and start between components.
hss_unit_test(typekit_funcref_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/funcref_test.cc)
