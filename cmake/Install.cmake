# A desktop install to any prefix (cmake --install BUILD --prefix PREFIX):
#   bin/ridgeline, share/ridgeline/assets (the committed assets and the generated sounds, in one
#   folder the program finds from its own place), the desktop entry, AppStream metadata, icons
#   (scalable and 48-512 px) and the manual page.
include(GNUInstallDirs)
set(RIDGELINE_APP_ID org.ridgeline.Ridgeline)
set(RIDGELINE_ICON_SIZES 48 64 128 256 512)

install(TARGETS ridgeline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${RIDGELINE_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ridgeline/assets)
install(DIRECTORY ${RIDGELINE_GENERATED_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ridgeline/assets)

set(desktop ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${desktop}/${RIDGELINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${RIDGELINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${RIDGELINE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop}/ridgeline.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The PNG icons are drawn from the SVG at build time.
add_executable(rl_icongen ${CMAKE_SOURCE_DIR}/tools/icons/main.cpp)
target_link_libraries(rl_icongen PRIVATE ridgeline_options SDL2::SDL2 SDL2_image::SDL2_image)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_pngs "")
foreach(size IN LISTS RIDGELINE_ICON_SIZES)
  list(APPEND icon_pngs ${icon_dir}/${size}x${size}/${RIDGELINE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND rl_icongen ${desktop}/${RIDGELINE_APP_ID}.svg ${icon_dir} ${RIDGELINE_ICON_SIZES}
  DEPENDS rl_icongen ${desktop}/${RIDGELINE_APP_ID}.svg
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${icon_pngs})
foreach(size IN LISTS RIDGELINE_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/${RIDGELINE_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
