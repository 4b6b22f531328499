# Runs one golden case: lays seed.txt on a fresh drive C, feeds input.txt to
# the driver, appends the driver's exit status and a dump of drive C, and
# compares the whole with expected.txt.
# To accept a new result: REGENERATE=1 ctest -R golden.<case>
string(RANDOM LENGTH 8 suffix)
set(drive "${CMAKE_CURRENT_BINARY_DIR}/golden-drive-${suffix}")
file(REMOVE_RECURSE "${drive}")
file(MAKE_DIRECTORY "${drive}")

if(EXISTS "${CASE}/seed.txt")
  execute_process(COMMAND "${FILES}" seed "${drive}" INPUT_FILE "${CASE}/seed.txt"
                  RESULT_VARIABLE seedRc)
  if(NOT seedRc EQUAL 0)
    message(FATAL_ERROR "seeding failed")
  endif()
endif()

set(ENV{RAKUMORE_DRIVE_C} "${drive}")
set(ENV{HOME} "${drive}")
set(ENV{TZ} "Asia/Tokyo")
execute_process(COMMAND "${DRIVER}" INPUT_FILE "${CASE}/input.txt"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
execute_process(COMMAND "${FILES}" dump "${drive}" OUTPUT_VARIABLE dump)
# Paths the program shows (a PDF file's) start with the drive's random folder.
string(REPLACE "${drive}" "<drive C>" out "${out}")
file(REMOVE_RECURSE "${drive}")

set(actual "${out}--- exit ${rc}\n--- drive C\n${dump}")
if(DEFINED ENV{REGENERATE})
  file(WRITE "${CASE}/expected.txt" "${actual}")
  message(STATUS "regenerated ${CASE}/expected.txt")
  return()
endif()
if(NOT EXISTS "${CASE}/expected.txt")
  message(FATAL_ERROR "no expected.txt in ${CASE}; actual output:\n${actual}")
endif()
file(READ "${CASE}/expected.txt" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${CASE}/actual.txt.tmp" "${actual}")
  execute_process(COMMAND diff -u "${CASE}/expected.txt" "${CASE}/actual.txt.tmp" OUTPUT_VARIABLE d)
  file(REMOVE "${CASE}/actual.txt.tmp")
  message(FATAL_ERROR "golden case ${CASE} differs:\n${d}\nstderr:\n${err}\n"
                      "If the new output is right: REGENERATE=1 ctest -R golden.<case>")
endif()
