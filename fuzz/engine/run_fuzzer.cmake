# Builds the fuzzer when its sources are newer, then runs it for a few seconds.
set(rebuild TRUE)
if(EXISTS ${OUTPUT})
  set(rebuild FALSE)
  foreach(source IN LISTS SOURCES)
    if(${source} IS_NEWER_THAN ${OUTPUT})
      set(rebuild TRUE)
    endif()
  endforeach()
endif()
if(rebuild)
  execute_process(COMMAND ${COMPILER} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
                          -fno-sanitize-recover=undefined -I${INCLUDE} ${SOURCES} -o ${OUTPUT}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the codec fuzzer failed")
  endif()
endif()
file(MAKE_DIRECTORY ${WORKDIR}/corpus)
execute_process(COMMAND ${OUTPUT} -max_total_time=8 -max_len=4096 -rss_limit_mb=1024 ${WORKDIR}/corpus
                WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the codec fuzzer found a fault (see the crash file in ${WORKDIR})")
endif()
