# The browser build's site: the game as velkar.js + velkar.wasm, its content packaged as
# velkar.data (mounted at /content), and our own page from web/, all in VELKAR_WEB_SITE_DIR
# (build/web): a plain static folder any web server can serve.
set(VELKAR_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the web build puts the site")

# The layers are linked whole, as they link each other (velkar_layer), by every target that
# links them.
foreach(target velkar velkar_launch_options)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(links)
      list(TRANSFORM links REPLACE "^(velkar_.*)$" "$<LINK_LIBRARY:WHOLE_ARCHIVE,\\1>")
      set_target_properties(${target} PROPERTIES ${property} "${links}")
    endif()
  endforeach()
endforeach()
set_target_properties(velkar PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VELKAR_WEB_SITE_DIR}" SUFFIX ".js")
file(GLOB_RECURSE velkar_content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET velkar APPEND PROPERTY LINK_DEPENDS ${velkar_content_files})
target_link_options(velkar PRIVATE
  -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web
  # The page starts the game itself, with the arguments its address asks for, once the
  # stored data has been read back from the browser's storage.
  -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency','UTF8ToString']"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content")

file(GLOB velkar_page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
set(velkar_page_outputs "")
foreach(page_file ${velkar_page_files})
  get_filename_component(page_name "${page_file}" NAME)
  add_custom_command(OUTPUT "${VELKAR_WEB_SITE_DIR}/${page_name}"
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different "${page_file}" "${VELKAR_WEB_SITE_DIR}/${page_name}"
                     DEPENDS "${page_file}" COMMENT "web page: ${page_name}")
  list(APPEND velkar_page_outputs "${VELKAR_WEB_SITE_DIR}/${page_name}")
endforeach()
add_custom_target(velkar_page ALL DEPENDS ${velkar_page_outputs})
