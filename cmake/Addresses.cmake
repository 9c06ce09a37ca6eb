# The build options that tie the program to its maker's web services. Nothing is sent to an address that is left empty.

set(VORSK_VERSION_CHECK_URL "" CACHE STRING "Where the update check is posted")
set(VORSK_REPORT_UPLOAD_URL "" CACHE STRING "Where error reports are posted")
set(VORSK_DOWNLOAD_URL "" CACHE STRING "The download page")
set(VORSK_GUIDE_URL "" CACHE STRING "The user's guide; empty for the one that comes with the program")
set(VORSK_CONTACT_URL "" CACHE STRING "The page for feedback and issues")
set(VORSK_SUPPORT_EMAIL "" CACHE STRING "The e-mail address of customer support")

# Writes the file that `source` includes.
function(vorsk_embed_addresses source)
    foreach(name VERSION_CHECK REPORT_UPLOAD DOWNLOAD GUIDE CONTACT)
        if(NOT VORSK_${name}_URL MATCHES "^(https?://[^ \"]+)?$")
            message(FATAL_ERROR "VORSK_${name}_URL must be empty, or an http or https address")
        endif()
    endforeach()

    set(folder ${CMAKE_CURRENT_BINARY_DIR}/addresses)
    file(CONFIGURE OUTPUT ${folder}/Addresses.inc @ONLY CONTENT [[
constexpr const char* kVersionCheckUrl = R"(@VORSK_VERSION_CHECK_URL@)";
constexpr const char* kReportUploadUrl = R"(@VORSK_REPORT_UPLOAD_URL@)";
constexpr const char* kDownloadUrl = R"(@VORSK_DOWNLOAD_URL@)";
constexpr const char* kGuideUrl = R"(@VORSK_GUIDE_URL@)";
constexpr const char* kContactUrl = R"(@VORSK_CONTACT_URL@)";
constexpr const char* kSupportEmail = R"(@VORSK_SUPPORT_EMAIL@)";
]])
    set_source_files_properties(${source} PROPERTIES INCLUDE_DIRECTORIES ${folder})
endfunction()
