# The browser build's page: the game as snapline.js + snapline.wasm, the designer data packed
# into snapline.data (mounted at /content), and web/index.html, all copied into one folder that
# any static server can host (SNAPLINE_WEB_SITE).
set(SNAPLINE_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web/site" CACHE PATH "Folder the page is written to")

# The UI font is packed at the path the game looks for it (Debian's fonts-comfortaa, or the
# DejaVu fallback), so that texts draw in the browser as they do natively.
set(_web_font "")
foreach(font /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  if(NOT _web_font AND EXISTS "${font}")
    set(_web_font "SHELL:--preload-file ${font}@${font}")
  endif()
endforeach()
if(NOT _web_font)
  message(WARNING "no UI font to pack (install fonts-comfortaa): texts will not draw in the browser")
endif()

target_link_options(snapline PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  ${_web_font}
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','stringToUTF8','allocateUTF8']")
set_property(TARGET snapline APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/index.html")
# Content edits repack the data file.
file(GLOB_RECURSE _web_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
set_property(TARGET snapline APPEND PROPERTY LINK_DEPENDS ${_web_content})

add_custom_command(TARGET snapline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory "${SNAPLINE_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE_DIR:snapline>/snapline.js"
          "$<TARGET_FILE_DIR:snapline>/snapline.wasm" "$<TARGET_FILE_DIR:snapline>/snapline.data"
          "${PROJECT_SOURCE_DIR}/web/index.html" "${SNAPLINE_WEB_SITE}/"
  COMMENT "Writing the page into ${SNAPLINE_WEB_SITE}")
