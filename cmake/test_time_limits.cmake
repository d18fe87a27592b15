# Every test has a time limit, well above the time it takes on a loaded
# machine, so that one that cannot end fails within minutes at most: a run
# whose expected failure never comes loops on, and the test's record of it
# grows until memory runs out. A folder's tests made by add_test get the
# folder's limit, given here once, at the end of the folder (whatever
# return() ends it early), unless they have their own; suites found by
# GoogleTest get theirs where they are added (pelmor_add_suite and the
# helpers of gui/).
function(pelmor_limit_tests_of_folder seconds)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    endif()
  endforeach()
endfunction()
