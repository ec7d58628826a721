# Runs a fuzz target on one input and passes only when the run fails with
# a sanitizer's report (-DPROBE=target -DINPUT=file).
execute_process(COMMAND ${PROBE} ${INPUT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "The sanitizer's report did not stop the run:\n${err}")
endif()
if(NOT err MATCHES "runtime error: signed integer overflow")
  message(FATAL_ERROR "The run failed without the expected report (status ${status}):\n${err}")
endif()
