# Procedure ports: signature classes and port operations in-process; calls and replies between components.
hss_unit_test(typekit_procport_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/procport_test.cc)
