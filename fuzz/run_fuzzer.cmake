# Runs one fuzzer of the build for a bounded time over its seed corpus; new
# inputs go to a folder in the build tree, a crash file beside it.
#   cmake -DFUZZER=<binary> -DWORKDIR=<folder> [-DSEEDS=<corpus>] -DSECONDS=<n>
#         -DMAX_LEN=<bytes> -DRSS_MB=<MiB> -P run_fuzzer.cmake
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "fuzzer not built: ${FUZZER}")
endif()
file(MAKE_DIRECTORY ${WORKDIR}/corpus)
execute_process(
  COMMAND ${FUZZER} ${WORKDIR}/corpus ${SEEDS}
          -max_total_time=${SECONDS} -rss_limit_mb=${RSS_MB} -max_len=${MAX_LEN}
          -artifact_prefix=${WORKDIR}/fuzz-
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the fuzzer found a fault (see ${WORKDIR}/fuzz-*)")
endif()
