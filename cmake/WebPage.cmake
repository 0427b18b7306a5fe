# The WebAssembly build: the libraries come as static builds, the game as a web page.

# Static-only installs of the SDL2 family define only their "-static" targets.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Coroutines come from <experimental/coroutine> in this clang, which says so in every file.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page's shell, start-up script and platform overrides (app/web/).
function(nv_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/app/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sMINIFY_HTML=0  # Debian's emscripten has no HTML minifier
    # SDL's own JavaScript calls these; emscripten's SDL port would add them, ours must.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json
    -lidbfs.js
    --shell-file ${web}/shell.html
    --pre-js ${web}/page.js
    --js-library ${web}/library_page.js
    # Compressed in the package and unpacked on reading: the level files shrink tenfold.
    -sLZ4=1
    --preload-file ${NV_ASSETS_DIR}@/assets
    "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file */Levels/*")  # packed apart, below

  # The level files travel as one gzip-compressed file the page unpacks.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB levels CONFIGURE_DEPENDS ${NV_ASSETS_DIR}/Levels/*.xml)
  set(packed ${CMAKE_CURRENT_BINARY_DIR}/neon-volley-levels.json.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND Python3::Interpreter ${web}/pack_levels.py ${packed} ${NV_ASSETS_DIR}/Levels
    DEPENDS ${web}/pack_levels.py ${levels}
    COMMENT "Packing the level files for the page")
  add_custom_target(${target}-levels DEPENDS ${packed})
  add_dependencies(${target} ${target}-levels)

  # What a phone needs to keep the page on its home screen, beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/neon-volley.webmanifest
      ${web}/icon-192.png ${web}/icon-512.png $<TARGET_FILE_DIR:${target}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/page.js ${web}/library_page.js ${web}/library_functions.json)
endfunction()
