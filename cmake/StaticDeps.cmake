# quox_third_party: the libraries the host draws, reads and writes with.
#
# A program whose QUOX_STATIC_DEPS property is on links their static archives (and the
# C++ runtime) instead of the shared libraries: a one-barcode run of `quox` otherwise
# spends a third of its time loading and relocating some twenty shared libraries (cairo
# alone brings in X11 and xcb). Other programs, and every program of a sanitizer build
# (whose runtime must see the C++ library's allocations), link the shared libraries.
# When an archive is missing, every program links the shared libraries.
set(quox_static_names cairo pixman-1 fontconfig freetype expat pugixml png16 jpeg brotlidec
    brotlicommon z xcb-shm xcb-render Xrender Xext X11 xcb Xau Xdmcp)
set(quox_static_archives)
if(NOT QUOX_SANITIZE)
  foreach(name IN LISTS quox_static_names)
    find_library(QUOX_STATIC_${name} NAMES lib${name}.a)
    if(NOT QUOX_STATIC_${name})
      message(STATUS "lib${name}.a not found: quox links the shared libraries")
      set(quox_static_archives)
      break()
    endif()
    list(APPEND quox_static_archives ${QUOX_STATIC_${name}})
  endforeach()
endif()

set(quox_shared_deps PkgConfig::CAIRO PkgConfig::FONTS pugixml::pugixml PNG::PNG ZLIB::ZLIB JPEG::JPEG)
add_library(quox_third_party INTERFACE)
if(quox_static_archives)
  set(static_on "$<BOOL:$<TARGET_PROPERTY:QUOX_STATIC_DEPS>>")
  # Headers from the usual targets in every case; only the link differs.
  foreach(dep IN LISTS quox_shared_deps)
    target_include_directories(quox_third_party SYSTEM INTERFACE $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(quox_third_party INTERFACE $<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  target_link_libraries(quox_third_party INTERFACE
    "$<${static_on}:${quox_static_archives};m;pthread;-static-libstdc++;-static-libgcc>"
    "$<$<NOT:${static_on}>:${quox_shared_deps}>")
else()
  target_link_libraries(quox_third_party INTERFACE ${quox_shared_deps})
endif()
