# Procedure ports: signature classes and port operations in-process; calls and replies between components.
hss_unit_test(typekit_procport_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/procport_test.cc)

hss_test_module_library(procport_tests ${CMAKE_CURRENT_SOURCE_DIR}/ProcPort_Tests.cc)
target_link_libraries(procport_tests PRIVATE testkit)
if(NOT HSS_SANITIZE)
  # The port events as the runtime logs them: call, queue, getcall, reply, getreply, matching, extraction.
  hss_parallel_test(NAME typekit_procport_between_components CONFIG procport.cfg TESTS ProcPort_Tests.TC_procport
    LOG_HAS "Called on PROC to answerer\\([0-9]+\\) @ProcPort_Tests.S_register : \\{ ete_id := '00000001'O, hdlr := null \\}$"
            "Call enqueued on PROC from mtc @ProcPort_Tests.S_register : \\{ ete_id := '00000001'O, hdlr := null \\} id 1$"
            "Getcall operation on port PROC succeeded, call from mtc: @ProcPort_Tests.S_register : \\{ ete_id := '00000002'O, hdlr := mtc \\} id 2$"
            "Replied on PROC to mtc @ProcPort_Tests.S_register : \\{ ete_id := '00000003'O, hdlr := answerer\\([0-9]+\\) \\}$"
            "Reply enqueued on PROC from answerer\\([0-9]+\\) @ProcPort_Tests.S_register : \\{ ete_id := '00000001'O, hdlr := null \\} id 1$"
            "Getreply operation on port PROC succeeded, reply from answerer\\([0-9]+\\): @ProcPort_Tests.S_register : \\{ ete_id := '00000003'O, hdlr := answerer\\([0-9]+\\) \\} id 3$"
            "Matching on port PROC succeeded: \\{ ete_id := '00000003'O with '00000003'O matched, hdlr := answerer\\([0-9]+\\) with [0-9]+ matched \\}$"
            "do not match the template: \\{ ete_id := '00000002'O with '00000003'O unmatched, hdlr := mtc with [0-9]+ unmatched \\}$"
            "Operation with id 3 was extracted from the queue of PROC\\.$")
endif()
