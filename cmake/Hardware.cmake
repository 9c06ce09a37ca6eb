# The build options that tie the program to its hardware: the USB ids and the five images. See docs/devices.md.

# No vendor holds this id, so the stand-in images never reach anybody's hardware.
set(VORSK_STAND_IN_VENDOR_ID f7a3)

set(VORSK_USB_VENDOR_ID ${VORSK_STAND_IN_VENDOR_ID} CACHE STRING "USB vendor id, four hexadecimal digits")
set(VORSK_USB_PRODUCT_ID_8 7a00 CACHE STRING "USB product id of the 8-channel model")
set(VORSK_USB_PRODUCT_ID_16 7a01 CACHE STRING "USB product id of the 16-channel model")
set(VORSK_USB_PRODUCT_ID_UNPROGRAMMED 7a09 CACHE STRING "USB product id of the unprogrammed device")

set(VORSK_FIRMWARE_8 "" CACHE FILEPATH "Intel-HEX firmware of the 8-channel model; empty for a stand-in")
set(VORSK_FIRMWARE_16 "" CACHE FILEPATH "Intel-HEX firmware of the 16-channel model; empty for a stand-in")
set(VORSK_FIRMWARE_UNPROGRAMMED "" CACHE FILEPATH "Intel-HEX firmware of the unprogrammed device; empty for a stand-in")
set(VORSK_BITSTREAM_LOW "" CACHE FILEPATH "FPGA bitstream of the 1.8 V to 3.6 V range; empty for a stand-in")
set(VORSK_BITSTREAM_HIGH "" CACHE FILEPATH "FPGA bitstream of the 3.6 V to 5.0 V range; empty for a stand-in")

# Writes the files that `source` of `target` includes, and the udev rule for the chosen ids.
function(vorsk_embed_hardware target source)
    foreach(id VENDOR_ID PRODUCT_ID_8 PRODUCT_ID_16 PRODUCT_ID_UNPROGRAMMED)
        # udev compares the ids as text, in lower case.
        string(TOLOWER "${VORSK_USB_${id}}" ${id})
        if(NOT ${id} MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
            message(FATAL_ERROR "VORSK_USB_${id} must be four hexadecimal digits")
        endif()
    endforeach()

    set(folder ${CMAKE_CURRENT_BINARY_DIR}/hardware)
    file(CONFIGURE OUTPUT ${folder}/UsbIds.inc CONTENT [[
constexpr std::uint16_t kVendorId = 0x@VENDOR_ID@;
constexpr std::uint16_t kVorskProductId = 0x@PRODUCT_ID_8@;
constexpr std::uint16_t kVorsk16ProductId = 0x@PRODUCT_ID_16@;
constexpr std::uint16_t kUnprogrammedProductId = 0x@PRODUCT_ID_UNPROGRAMMED@;
]])
    configure_file(${PROJECT_SOURCE_DIR}/packaging/60-vorsk.rules.in ${PROJECT_BINARY_DIR}/bin/60-vorsk.rules @ONLY)

    add_executable(stand_in_image EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/packaging/StandInImage.cpp)
    set_target_properties(stand_in_image PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})

    set(embedder ${PROJECT_SOURCE_DIR}/cmake/EmbedImage.cmake)
    foreach(image FIRMWARE_8 FIRMWARE_16 FIRMWARE_UNPROGRAMMED BITSTREAM_LOW BITSTREAM_HIGH)
        set(input "${VORSK_${image}}")
        if(NOT input)
            if(NOT VENDOR_ID STREQUAL VORSK_STAND_IN_VENDOR_ID)
                message(FATAL_ERROR "Set VORSK_${image}: a stand-in image must not be sent to real hardware")
            endif()
            set(input ${folder}/${image}.stand-in)
            add_custom_command(OUTPUT ${input} COMMAND stand_in_image ${image} ${input} DEPENDS stand_in_image)
        endif()
        set(output ${folder}/${image}.inc)
        add_custom_command(OUTPUT ${output} DEPENDS ${input} ${embedder} VERBATIM
                           COMMAND ${CMAKE_COMMAND} -DIMAGE=${image} -DINPUT=${input} -DOUTPUT=${output} -P ${embedder})
        target_sources(${target} PRIVATE ${output})
    endforeach()
    set_source_files_properties(${source} PROPERTIES INCLUDE_DIRECTORIES ${folder})
endfunction()
