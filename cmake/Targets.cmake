# One target per folder. A folder's sources are everything below it, so a new file needs no line here.

set(VORSK_STANDARD_HEADERS <algorithm> <array> <atomic> <chrono> <condition_variable> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <set> <span> <string> <thread> <vector>)
set(VORSK_CORE_HEADERS ${VORSK_STANDARD_HEADERS} <QDir> <QObject> <QString> <QVariant>)
set(VORSK_WIDGET_HEADERS ${VORSK_CORE_HEADERS} <QApplication> <QBoxLayout> <QDialog> <QLabel> <QLineEdit> <QMenu>
    <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QTimer> <QWidget>)

# Widget code is not worth optimising in a quick build; sample-crunching code always is.
set(VORSK_WIDGET_OPTIONS $<$<CONFIG:Quick>:-O0>)

# For the targets that must have a source but need no code.
set(VORSK_EMPTY_SOURCE ${PROJECT_BINARY_DIR}/Empty.cpp)
file(CONFIGURE OUTPUT ${VORSK_EMPTY_SOURCE} CONTENT "")

# A set of precompiled headers. Its options pass to its users, since the compiler wants them to match.
function(vorsk_add_header_set name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS;OPTIONS")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${VORSK_EMPTY_SOURCE})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    target_compile_options(${name} PRIVATE ${arg_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

function(vorsk_use_header_set target name)
    get_target_property(links ${name} LINK_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${links})
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${name},COMPILE_OPTIONS>)
    target_precompile_headers(${target} REUSE_FROM ${name})
endfunction()

vorsk_add_header_set(core_headers HEADERS ${VORSK_CORE_HEADERS} LINKS Qt6::Core)
vorsk_add_header_set(widget_headers HEADERS ${VORSK_WIDGET_HEADERS} LINKS Qt6::Widgets OPTIONS ${VORSK_WIDGET_OPTIONS})

# The C++ files below a folder, less those whose path matches one of the further arguments.
function(vorsk_find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    foreach(pattern IN LISTS ARGN)
        list(FILTER sources EXCLUDE REGEX ${pattern})
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The library of the current folder.
#   SHARED   plug-ins reach it too, and its state must exist once per process
#   WIDGETS  it is part of the user interface
#   MOC      it has signals or slots (implied by WIDGETS)
function(vorsk_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SHARED;WIDGETS;MOC" "" "LINKS;PRIVATE_LINKS;EXCLUDE")
    vorsk_find_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} ${arg_EXCLUDE})
    if(arg_SHARED)
        add_library(${name} SHARED ${sources})
        # Calls within the library go straight to its own functions instead of through a symbol lookup at load time.
        target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    else()
        add_library(${name} STATIC ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
    if(arg_WIDGETS OR arg_MOC)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        # CMake runs moc again only when a file it already knows changes, so it would overlook a new header.
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    endif()
    if(arg_WIDGETS)
        vorsk_use_header_set(${name} widget_headers)
    else()
        vorsk_use_header_set(${name} core_headers)
    endif()
endfunction()

# What a plug-in may include.
set(VORSK_PUBLIC_HEADER_FOLDERS ${PROJECT_SOURCE_DIR}/src/foundation/public ${PROJECT_SOURCE_DIR}/src/sdk/public)

# An analyzer plug-in from the sources in SOURCE_FOLDER. It sees only the public headers.
function(vorsk_add_analyzer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_FOLDER;OUTPUT_FOLDER" "")
    vorsk_find_sources(sources ${arg_SOURCE_FOLDER})
    add_library(${name} MODULE ${sources})
    target_include_directories(${name} PRIVATE ${VORSK_PUBLIC_HEADER_FOLDERS})
    target_link_libraries(${name} PRIVATE $<TARGET_LINKER_FILE:VorskSdk> $<TARGET_LINKER_FILE:vorsk_foundation>)
    add_dependencies(${name} VorskSdk)
    # The plug-in scan takes only files with this suffix, on every system.
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll" LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_FOLDER})
endfunction()
