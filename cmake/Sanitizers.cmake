# KALVENTO_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer; any finding
# ends the process with an error, so a test that triggers one fails.
option(KALVENTO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KALVENTO_SANITIZE)
    set(_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${_flags})
    add_link_options(${_flags})
endif()
