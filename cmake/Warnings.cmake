# One interface target carries the warnings and Qt's strictness defines;
# every target of the project links it.
add_library(portalyx_warnings INTERFACE)
target_compile_options(portalyx_warnings INTERFACE
    -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(DEFINED ENV{CI})
    target_compile_options(portalyx_warnings INTERFACE -Werror)
endif()
target_compile_definitions(portalyx_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH
    QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
