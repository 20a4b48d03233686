# The game's real platform: the steady clock, SDL2 audio, Xlib keyboard state
# and cursor, and SDL2's message box.
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

add_library(wp_wav_load STATIC wav_load.cpp)
target_link_libraries(wp_wav_load PUBLIC wp_regular_file SDL2::SDL2)

add_library(wp_sound_sdl STATIC sound_sdl.cpp sound_mute.cpp)
target_link_libraries(wp_sound_sdl PUBLIC wp_wav_load SDL2::SDL2)

add_library(wp_input_x11 STATIC input_x11.cpp)
target_link_libraries(wp_input_x11 PUBLIC X11::X11 OpenGL::GLX)

add_library(wp_message_box_sdl STATIC message_box_sdl.cpp)
target_link_libraries(wp_message_box_sdl PUBLIC SDL2::SDL2)

add_library(wp_platform_game INTERFACE)
target_link_libraries(wp_platform_game INTERFACE
  wp_clock_steady wp_sound_sdl wp_input_x11 wp_message_box_sdl)
