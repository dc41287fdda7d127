# One INTERFACE target carries the language level, warnings and Qt strictness for every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(QUILLMINT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(quillmint_settings INTERFACE)
target_compile_options(quillmint_settings INTERFACE -Wall -Wextra -Werror=return-type)
target_compile_definitions(quillmint_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS
    QUILLMINT_VERSION="${PROJECT_VERSION}")
if(QUILLMINT_SANITIZE)
    target_compile_options(quillmint_settings INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quillmint_settings INTERFACE -fsanitize=address,undefined)
endif()
