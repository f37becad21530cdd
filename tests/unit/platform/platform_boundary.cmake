# cmake -DSOURCE_DIR=<src> -P platform_boundary.cmake
# Fails, naming file and line, when code outside SOURCE_DIR/platform knows the operating system: a system
# header, a system path or a test of the operating system macros.
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

set(system_headers
    "unistd\\.h|fcntl\\.h|pwd\\.h|grp\\.h|signal\\.h|csignal|dirent\\.h|termios\\.h|mntent\\.h|poll\\.h|dlfcn\\.h"
    "|spawn\\.h|pthread\\.h|sched\\.h|semaphore\\.h|syslog\\.h|utime\\.h|utmpx?\\.h|libgen\\.h|glob\\.h|fnmatch\\.h"
    "|wordexp\\.h|ftw\\.h|netdb\\.h|ifaddrs\\.h|langinfo\\.h|execinfo\\.h|paths\\.h|pty\\.h|utmp\\.h|err\\.h"
    "|(sys|linux|asm|arpa|net|netinet|bits|gnu)/[^>\"]*"
    "|windows\\.h|winsock2?\\.h|io\\.h|direct\\.h|process\\.h|shlobj\\.h|shellapi\\.h")
string(JOIN "" system_headers ${system_headers})
set(rules
    "system header|^[ \t]*#[ \t]*include[ \t]*[<\"](${system_headers})[>\"]"
    "system path|(^|[^A-Za-z0-9_.~-])/(proc|sys|etc|dev|run|snap|tmp|var|usr|boot|media|mnt|opt|srv)([^A-Za-z0-9_-]|$)"
    "operating system macro|Q_OS_|__linux__|__unix__|__APPLE__|_WIN32|_WIN64|__FreeBSD__")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.c" "${SOURCE_DIR}/*.cc" "${SOURCE_DIR}/*.cpp"
    "${SOURCE_DIR}/*.cxx" "${SOURCE_DIR}/*.mm")
list(FILTER files EXCLUDE REGEX "^platform/")
list(SORT files)

# Each line becomes one list element: the characters that CMake lists treat specially stand in for themselves
# as control characters while the lines are split.
string(ASCII 1 backslash_mark)
string(ASCII 2 semicolon_mark)
string(ASCII 3 open_mark)
string(ASCII 4 close_mark)

set(faults 0)
foreach(file IN LISTS files)
    file(READ "${SOURCE_DIR}/${file}" text)
    string(REPLACE "\\" "${backslash_mark}" text "${text}")
    string(REPLACE ";" "${semicolon_mark}" text "${text}")
    string(REPLACE "[" "${open_mark}" text "${text}")
    string(REPLACE "]" "${close_mark}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REPLACE "${backslash_mark}" "\\" line "${line}")
        string(REPLACE "${semicolon_mark}" ";" line "${line}")
        string(REPLACE "${open_mark}" "[" line "${line}")
        string(REPLACE "${close_mark}" "]" line "${line}")
        foreach(rule IN LISTS rules)
            string(FIND "${rule}" "|" cut)
            string(SUBSTRING "${rule}" 0 ${cut} what)
            math(EXPR cut "${cut} + 1")
            string(SUBSTRING "${rule}" ${cut} -1 pattern)
            if(line MATCHES "${pattern}")
                message("src/${file}:${number}: ${what} outside src/platform: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} place(s) outside src/platform know the operating system: move them there.")
endif()
list(LENGTH files count)
message("${count} files outside src/platform are free of operating system knowledge.")
