# What a plug-in author gets from `cmake --install`: the public headers, a CMake package and a pkg-config file for the
# SDK library that lies in the program's folder, and the guide to writing an analyzer with its example.

# packaging/ includes this, and names the program's folder.
set(VORSK_PROGRAM_FOLDER ${program_folder})

# The program's version, from where it is stated once.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/foundation/debug/FatalReports.cpp version_line REGEX "kVersion = \"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" VORSK_SDK_VERSION "${version_line}")

foreach(folder IN LISTS VORSK_PUBLIC_HEADER_FOLDERS)
    install(DIRECTORY ${folder}/vorsk DESTINATION include)
endforeach()

string(REGEX MATCH "^[0-9]+" VORSK_COMPILER_MAJOR "${CMAKE_CXX_COMPILER_VERSION}")

include(CMakePackageConfigHelpers)
set(package_folder ${PROJECT_BINARY_DIR}/sdk_package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VorskSdkConfig.cmake.in ${package_folder}/VorskSdkConfig.cmake @ONLY)
# The interface is C++, so a plug-in fits only the version that it was built against.
write_basic_package_version_file(${package_folder}/VorskSdkConfigVersion.cmake VERSION ${VORSK_SDK_VERSION}
                                 COMPATIBILITY ExactVersion)
install(FILES ${package_folder}/VorskSdkConfig.cmake ${package_folder}/VorskSdkConfigVersion.cmake
        DESTINATION lib/cmake/VorskSdk)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorsk-sdk.pc.in ${package_folder}/vorsk-sdk.pc @ONLY)
install(FILES ${package_folder}/vorsk-sdk.pc DESTINATION lib/pkgconfig)

# The guide sends authors to the automation server to test a decoder, and that guide to the file formats.
install(FILES ${PROJECT_SOURCE_DIR}/docs/analyzers.md ${PROJECT_SOURCE_DIR}/docs/automation.md
              ${PROJECT_SOURCE_DIR}/docs/file-formats.md DESTINATION share/doc/vorsk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/examples DESTINATION share/doc/vorsk)
