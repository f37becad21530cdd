# Compiler warnings for every project target.
function(kalvento_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(KALVENTO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
endfunction()

# The include folder of the subsystem in the current source folder: build/include/<subsystem>/ holds one
# link <subsystem> to the source folder, so that "<subsystem>/Header.h" resolves only for the targets that
# link the subsystem's libraries.
function(kalvento_subsystem_includes target)
    get_filename_component(subsystem "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(root "${CMAKE_BINARY_DIR}/include/${subsystem}")
    if(NOT IS_SYMLINK "${root}/${subsystem}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${subsystem}" SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# A core static library of one subsystem.
function(kalvento_core_library name)
    add_library(${name} STATIC)
    kalvento_warnings(${name})
    kalvento_subsystem_includes(${name})
endfunction()

# A window library of one subsystem (Qt Widgets).
function(kalvento_ui_library name)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
    add_library(${name} STATIC)
    kalvento_warnings(${name})
    kalvento_subsystem_includes(${name})
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()
