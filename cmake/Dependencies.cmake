# The packages behind these are named in scripts/packages.txt.

find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LibUsb REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)
find_package(ZLIB REQUIRED)
find_program(VORSK_CMARK cmark-gfm REQUIRED)

if(VORSK_BUILD_CHECKS)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    pkg_check_modules(Umockdev REQUIRED IMPORTED_TARGET umockdev-1.0)
endif()

# Qt Test would put the checkout's path on every command line, which defeats the compiler cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
