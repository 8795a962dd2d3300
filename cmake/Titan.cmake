# The Eclipse Titan runtime (runtime 1) as imported targets, and helpers for our module libraries.
find_path(TITAN_INCLUDE_DIR TTCN3.hh PATHS /usr/include/titan NO_DEFAULT_PATH REQUIRED)
find_library(TITAN_PARALLEL_LIB NAMES ttcn3-parallel-dynamic PATHS /usr/lib/titan NO_DEFAULT_PATH REQUIRED)
find_library(TITAN_SINGLE_LIB NAMES ttcn3-dynamic PATHS /usr/lib/titan NO_DEFAULT_PATH REQUIRED)
find_program(TITAN_MCTR_CLI mctr_cli REQUIRED)
get_filename_component(TITAN_LIB_DIR "${TITAN_PARALLEL_LIB}" DIRECTORY)

# Headers only: what every translation unit that includes TTCN3.hh needs.
add_library(titan_headers INTERFACE)
target_include_directories(titan_headers SYSTEM INTERFACE "${TITAN_INCLUDE_DIR}")
target_compile_definitions(titan_headers INTERFACE LINUX)

foreach(kind parallel single)
  string(TOUPPER ${kind} KIND)
  add_library(titan_${kind} SHARED IMPORTED GLOBAL)
  set_target_properties(titan_${kind} PROPERTIES
    IMPORTED_LOCATION "${TITAN_${KIND}_LIB}"
    IMPORTED_NO_SONAME TRUE
    INTERFACE_LINK_LIBRARIES titan_headers)
endforeach()

# A module library: a shared library that names no other library as needed;
# its symbols resolve when an executor loads every module together.
function(hss_module_library name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE titan_headers typekit)
  set_property(GLOBAL APPEND PROPERTY HSS_DELIVERABLES ${name})
endfunction()

# A module library of our platform stand-ins (utility modules, Diameter layer): loaded by both
# executors beside the deliverables.
function(hss_platform_module_library name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE titan_headers typekit)
  set_property(GLOBAL APPEND PROPERTY HSS_PLATFORM_MODULES ${name})
endfunction()

# A test-only module library, loaded by the test executor only.
function(hss_test_module_library name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE titan_headers typekit)
  set_property(GLOBAL APPEND PROPERTY HSS_TEST_MODULES ${name})
endfunction()

# Links module libraries into an executable that does not reference them, runtime last.
function(hss_link_modules target runtime)
  target_link_libraries(${target} PRIVATE "-Wl,--no-as-needed" ${ARGN} "-Wl,--as-needed" ${runtime})
endfunction()
