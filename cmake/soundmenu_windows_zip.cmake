# `make windows-zip`: what a Windows user takes, soundmenu.exe with the
# README, the NEWS and the copyright file, as soundmenu-VERSION-windows.zip.
set(zip_name soundmenu-${PROJECT_VERSION}-windows)
set(zip_dir ${PROJECT_BINARY_DIR}/${zip_name})
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir} ${PROJECT_BINARY_DIR}/${zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:soundmenu> ${zip_dir}/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${zip_dir}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/NEWS ${zip_dir}/NEWS.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/copyright ${zip_dir}/COPYRIGHT.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_name}.zip --format=zip ${zip_name}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS soundmenu ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS
          ${PROJECT_SOURCE_DIR}/doc/copyright
  VERBATIM)
add_custom_target(soundmenu_windows_zip DEPENDS ${PROJECT_BINARY_DIR}/${zip_name}.zip)
