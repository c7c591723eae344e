# The program's icon is drawn once, in icon.svg: the launcher's PNGs at the
# usual sizes and the window's own icon are all rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

set(TARVANE_ICON_SOURCE ${CMAKE_CURRENT_LIST_DIR}/icon.svg)
set(TARVANE_ICON_SIZES 16 24 32 48 64 128 256 512)
set(TARVANE_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_files)
foreach(size IN LISTS TARVANE_ICON_SIZES)
  set(png ${TARVANE_ICON_DIR}/${size}x${size}/${TARVANE_IDENTIFIER}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVANE_ICON_DIR}/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TARVANE_ICON_SOURCE}
    DEPENDS ${TARVANE_ICON_SOURCE})
  list(APPEND icon_files ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_files})

add_executable(embed_icon ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_icon.cpp)
target_link_libraries(embed_icon PRIVATE PkgConfig::GDK_PIXBUF)
set(TARVANE_WINDOW_ICON_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(OUTPUT ${TARVANE_WINDOW_ICON_SOURCE}
  COMMAND embed_icon ${TARVANE_ICON_DIR}/32x32/${TARVANE_IDENTIFIER}.png ${TARVANE_WINDOW_ICON_SOURCE}
  DEPENDS embed_icon ${TARVANE_ICON_DIR}/32x32/${TARVANE_IDENTIFIER}.png)
