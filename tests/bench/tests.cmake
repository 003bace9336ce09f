# `make bench`'s runner reports the measures that missed their targets.
add_test(NAME bench_summary COMMAND ${CMAKE_CURRENT_LIST_DIR}/bench_summary.sh ${CMAKE_SOURCE_DIR}/scripts/bench)
