# Configures the wrapper project (which adds this project with add_subdirectory) and compiles
# its one source. Compiling, not linking, keeps the check to seconds: a full second build of the
# JUCE modules would double the time of CI.
file(REMOVE_RECURSE "${WRAPPER_BINARY_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WRAPPER_SOURCE_DIR}" -B "${WRAPPER_BINARY_DIR}" -G "${GENERATOR}"
          "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DQARN_SOURCE_DIR=${QARN_SOURCE_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the wrapper project does not configure")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${WRAPPER_BINARY_DIR}" --target qarn_wrapper_object
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the wrapper's program does not compile against qarn_core")
endif()
