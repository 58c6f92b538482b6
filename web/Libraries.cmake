# The web build links every library statically. The SDL companions then export only their
# "-static" targets; the names the desktop's shared libraries have stand for those here.
find_package(SDL2 CONFIG REQUIRED)
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  find_package(${lib} CONFIG REQUIRED)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
