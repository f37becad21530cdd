# Compiler warnings for every project target.
function(kalvento_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(KALVENTO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
endfunction()

# A core static library of one subsystem.
function(kalvento_core_library name)
    add_library(${name} STATIC)
    kalvento_warnings(${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
endfunction()

# A window library of one subsystem (Qt Widgets).
function(kalvento_ui_library name)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
    add_library(${name} STATIC)
    kalvento_warnings(${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()
