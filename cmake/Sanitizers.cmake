# PORTALYX_SANITIZE: every target built with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang only), for scripts/test-sanitizers.sh.
# The build is made lighter for the sanitizers' sake: unity sources, -O1 with
# line tables only, and lld. The fuzz targets under tests/fuzz are built too.
option(PORTALYX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (clang), and the fuzz targets" OFF)

if(PORTALYX_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PORTALYX_SANITIZE needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(PORTALYX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer)
    add_compile_options(${PORTALYX_SANITIZER_FLAGS} -O1 -gline-tables-only)
    add_link_options(${PORTALYX_SANITIZER_FLAGS} -fuse-ld=lld)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
