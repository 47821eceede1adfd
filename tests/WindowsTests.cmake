# The tests of the Windows build: the offscreen widget tests, cross-built, and run under Wine
# by scripts/test-windows. No CTest runs them there; the runner reads windows-tests.txt,
# written here, one run a line: the test's name, its program, then its environment
# (VARIABLE=VALUE words) and arguments, separated by tabs.

# The source folder and the programs as the tests under Wine name them: Wine's drive Z: is the
# build machine's root.
set(SORAVIN_WINDOWS_SOURCE_DIR "Z:${PROJECT_SOURCE_DIR}")
# The screens' files are named without the drive, which the platform's arguments would take
# for a separator; the tests run on drive Z:.
set(SORAVIN_SCREENS "${CMAKE_CURRENT_SOURCE_DIR}/screens")
set(SORAVIN_OFFSCREEN "QT_QPA_PLATFORM=offscreen:configfile=${SORAVIN_SCREENS}/large.json")

set(SORAVIN_WINDOWS_TEST_LIST "${CMAKE_CURRENT_BINARY_DIR}/windows-tests.txt")
set_property(GLOBAL PROPERTY SORAVIN_WINDOWS_TEST_RUNS "")

# soravin_windows_run(NAME PROGRAM [VARIABLE=VALUE...] [-- ARGUMENTS...]): one line of the list.
function(soravin_windows_run name program)
    set(words "")
    foreach(word ${ARGN})
        string(APPEND words "\t${word}")
    endforeach()
    set_property(GLOBAL APPEND_STRING PROPERTY SORAVIN_WINDOWS_TEST_RUNS
        "${name}\t$<TARGET_FILE:${program}>${words}\n")
endfunction()

# soravin_windows_test(NAME LIBRARY [SOURCES...]): one QtTest program, NAME.cpp over LIBRARY.
function(soravin_windows_test name library)
    qt_add_executable(${name} ${name}.cpp ${ARGN})
    target_link_libraries(${name} PRIVATE ${library} Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        SORAVIN_SOURCE_DIR="${SORAVIN_WINDOWS_SOURCE_DIR}")
    # A console program, in a folder of the tests' own: the sound plugin beside the program
    # is not beside them, so a test can take it away.
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE OFF
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

soravin_windows_test(tst_timings soravin_text)
soravin_windows_run(tst_timings tst_timings)

soravin_windows_test(tst_toolkit soravin_toolkit checkdesigns.cpp)
qt_add_resources(tst_toolkit "test_pictures" PREFIX "/" BASE ${PROJECT_SOURCE_DIR}
    FILES ${PROJECT_SOURCE_DIR}/assets/cover.jpg ${PROJECT_SOURCE_DIR}/assets/face-results.bmp)
soravin_windows_test(tst_player soravin_toolkit checkdesigns.cpp)
# The plugin stays beside the programs, as on Windows every library does.
target_compile_definitions(tst_player PRIVATE
    SORAVIN_PLUGIN="Z:$<TARGET_FILE:soravin_sound>")
add_dependencies(tst_player soravin_sound)
soravin_windows_test(tst_recorder soravin_toolkit checkdesigns.cpp scriptedrecorder.h
    testrecorder.h)
soravin_windows_test(tst_soundengine soravin_toolkit checkdesigns.cpp manualclock.h
    scriptedsound.h)
foreach(name tst_toolkit tst_player tst_recorder tst_soundengine)
    soravin_windows_run(${name} ${name} ${SORAVIN_OFFSCREEN})
endforeach()

foreach(name
        tst_assets
        tst_datafit
        tst_handlersteps
        tst_listening
        tst_loader
        tst_navigation
        tst_reading
        tst_sampledata
        tst_uoe
        tst_windowset
        tst_writing_speaking
        tst_hidpi)
    soravin_windows_test(${name} soravin_core checkdesigns.cpp testsupport.h testsupport.cpp)
endforeach()
foreach(name
        tst_smallscreen
        tst_datafiles
        tst_hostile
        tst_walk)
    soravin_windows_test(${name} soravin_core checkdesigns.cpp testsupport.h testsupport.cpp
        learner.h learner.cpp)
endforeach()
# The walk weighs the program's working set.
target_link_libraries(tst_walk PRIVATE psapi)
# Qt's own Windows-1250 codec is the loader test's measure of the program's code page, where
# the Qt of the build has Qt 5's codecs.
if(TARGET Qt6::Core5Compat)
    target_link_libraries(tst_loader PRIVATE Qt6::Core5Compat)
endif()

# The teacher's check, run as a program in data folders made by the test.
soravin_windows_test(tst_check soravin_core checkdesigns.cpp testsupport.h testsupport.cpp)
target_link_libraries(tst_check PRIVATE soravin_datacheck)
target_compile_definitions(tst_check PRIVATE SORAVIN_CHECK="Z:$<TARGET_FILE:soravin-check>"
    SORAVIN_INSTALLED_SAMPLE_DATA="${SORAVIN_INSTALLED_SAMPLE_DATA}")
add_dependencies(tst_check soravin-check)

foreach(name
        tst_assets
        tst_datafit
        tst_handlersteps
        tst_listening
        tst_loader
        tst_navigation
        tst_reading
        tst_sampledata
        tst_uoe
        tst_windowset
        tst_writing_speaking
        tst_datafiles
        tst_hostile
        tst_walk
        tst_check)
    soravin_windows_run(${name} ${name} ${SORAVIN_OFFSCREEN})
endforeach()

# The windows on screens of twice the density and between.
soravin_windows_run(tst_hidpi tst_hidpi
    "QT_QPA_PLATFORM=offscreen:configfile=${SORAVIN_SCREENS}/large-hidpi2.json"
    "QT_SCALE_FACTOR=2")
soravin_windows_run(tst_hidpi_fractional tst_hidpi
    "QT_QPA_PLATFORM=offscreen:configfile=${SORAVIN_SCREENS}/large-hidpi15.json"
    "QT_SCALE_FACTOR=1.5")
# Every window whole on small laptop screens, and on two screens.
soravin_windows_run(tst_smallscreen tst_smallscreen ${SORAVIN_OFFSCREEN})
foreach(screen 1280x720 1024x600 1366x768 two)
    soravin_windows_run(tst_smallscreen_${screen} tst_smallscreen
        "QT_QPA_PLATFORM=offscreen:configfile=${SORAVIN_SCREENS}/${screen}.json")
endforeach()

get_property(soravin_windows_runs GLOBAL PROPERTY SORAVIN_WINDOWS_TEST_RUNS)
file(GENERATE OUTPUT ${SORAVIN_WINDOWS_TEST_LIST} CONTENT "${soravin_windows_runs}")
