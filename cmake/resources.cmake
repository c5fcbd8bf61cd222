# The three baseline images in resources/: copied beside the programs in the build tree, where
# the program looks first, and installed to share/ferrolink, where the installed program finds
# them. Their digests are compiled in from programming/resource_digests.hpp, which
# tools/make_baselines.cpp writes together with the images.
set(FERROLINK_RESOURCE_NAMES
    zp5ki-windows-write-image.norixraw
    company-zp5ki-master.norixraw
    company-zp5k-master.zlib.b64)

set(ferrolink_resource_sources "")
set(ferrolink_resource_copies "")
foreach(resource ${FERROLINK_RESOURCE_NAMES})
    set(source ${CMAKE_SOURCE_DIR}/resources/${resource})
    if(EXISTS ${source})
        set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${resource})
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
            DEPENDS ${source}
            COMMENT "Copying resource ${resource}")
        list(APPEND ferrolink_resource_sources ${source})
        list(APPEND ferrolink_resource_copies ${copy})
    endif()
endforeach()

add_custom_target(ferrolink_resources ALL DEPENDS ${ferrolink_resource_copies})
install(FILES ${ferrolink_resource_sources} DESTINATION share/ferrolink)
add_dependencies(ferrolink_core ferrolink_resources)
