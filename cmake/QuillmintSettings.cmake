# One INTERFACE target carries the language level, warnings and Qt strictness for every target.
# Every function gets a section of its own so that the application module can place the code of its
# start together (src/app/startpath.ld).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(QUILLMINT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(quillmint_settings INTERFACE)
target_compile_options(quillmint_settings INTERFACE -Wall -Wextra -Werror=return-type -ffunction-sections)
target_compile_definitions(quillmint_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS
    QUILLMINT_VERSION="${PROJECT_VERSION}")
if(QUILLMINT_SANITIZE)
    target_compile_options(quillmint_settings INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quillmint_settings INTERFACE -fsanitize=address,undefined)
endif()

# A side module: a part with libraries of its own, which the application module loads from its own
# folder the first time it is needed. Only the part's entry (visibility "default") is exported.
# `part` names the objects of SOURCES, which tests and benchmarks link in instead (through
# quillmint_linked_parts); LIBRARIES are what those sources call.
function(quillmint_side_module name part)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "SOURCES;LIBRARIES")
    add_library(${part} OBJECT ${ARG_SOURCES})
    target_include_directories(${part} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${part} PUBLIC quillmint_settings ${ARG_LIBRARIES})
    set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON AUTOMOC OFF)
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE ${part})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR} AUTOMOC OFF)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
    set_property(GLOBAL APPEND PROPERTY QUILLMINT_SIDE_MODULES ${name})
    set_property(GLOBAL APPEND PROPERTY QUILLMINT_LINKED_PARTS ${part})
endfunction()
