# cmake -D BUILD_DIR=... -D PROGRAM=... -D HOME_DIR=... -P CheckEngineAlone.cmake
# Builds the engine-only program (a reference from the engine to a higher layer fails its link),
# then runs it in an empty home.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target qarn_engine_alone
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the engine does not link alone:\n${output}")
endif()

file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}/.config")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "HOME=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config" "${PROGRAM}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0 OR output MATCHES "JUCE Assertion")
  message(FATAL_ERROR "the engine alone did not run a block as it should (status ${result}):\n${output}")
endif()
message(STATUS "${output}")
