# add_qt_test(NAME name SOURCES ... LIBS ... [LANG value] [TZ value])
# One Qt Test executable, registered with CTest, with a fixed environment. It runs through run-test.sh,
# which gives every run its own TMPDIR, XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_DATA_HOME and HOME.
set(KALVENTO_TEST_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")
function(add_qt_test)
    cmake_parse_arguments(T "" "NAME;LANG;TZ" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LANG)
        set(T_LANG "en_US.UTF-8")
    endif()
    if(NOT T_TZ)
        set(T_TZ "Europe/Amsterdam")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    kalvento_warnings(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test test_support ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE KALVENTO_TEST_DATA_DIR="${KALVENTO_TEST_DATA_DIR}")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    add_test(NAME ${T_NAME} COMMAND sh "${KALVENTO_TEST_LAUNCHER}" "$<TARGET_FILE:${T_NAME}>")
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=${T_LANG};LC_ALL=${T_LANG};TZ=${T_TZ}")
endfunction()
