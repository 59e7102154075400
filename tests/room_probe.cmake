# Builds one probe of the rooms' rule (tests/CMakeLists.txt) in the build
# tree BUILD_DIR: target TARGET must build; or, with MISSING set, must fail
# to build because the header MISSING is not found, and for no other reason.
#
#   cmake -DBUILD_DIR=build -DTARGET=room_probe_widgets_upward
#         -DMISSING=app/windows/exam_window.h -P tests/room_probe.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(NOT DEFINED MISSING)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} does not build:\n${output}")
  endif()
  message(STATUS "${TARGET} builds")
  return()
endif()

if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} builds: ${MISSING} is seen from the room below it")
endif()
# gcc: "fatal error: HEADER: No such file or directory"
# clang: "fatal error: 'HEADER' file not found"
string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" header "${MISSING}")
if(output MATCHES "error: ${header}: No such file or directory"
   OR output MATCHES "error: '${header}' file not found")
  message(STATUS "${TARGET} does not build: ${MISSING} is not found")
else()
  message(FATAL_ERROR "${TARGET} fails, but not for want of ${MISSING}:\n${output}")
endif()
