# Configures and builds the fuzzer with clang, then runs it for a bounded
# time over the seed corpus. New inputs go to a folder in the build tree.
#   cmake -DSOURCE=<fuzz/models> -DBINARY=<build folder> -DSECONDS=<n> -P run_fuzz.cmake
find_program(CLANGXX NAMES clang++ clang++-14 REQUIRED)
set(build ${BINARY}/fuzz-build)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/project -B ${build} -G Ninja
          -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the fuzzer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -j 3 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the fuzzer failed")
endif()
file(MAKE_DIRECTORY ${BINARY}/fuzz-corpus)
execute_process(
  COMMAND ${build}/fuzz_model_readers ${BINARY}/fuzz-corpus ${SOURCE}/corpus
          -max_total_time=${SECONDS} -rss_limit_mb=2048 -max_len=65536
          -artifact_prefix=${BINARY}/fuzz-
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the fuzzer found a fault (see ${BINARY}/fuzz-*)")
endif()
