# wraithputt-inspect: reads asset and course files with the game's own readers,
# without a window, and says in one line per file what it found.
add_executable(wraithputt-inspect ${CMAKE_CURRENT_LIST_DIR}/wraithputt_inspect.cpp)
# The TGA reader reports through message boxes; inspect records them (the
# recording library comes first, so it answers for the stderr one) and puts
# their text in its refusal line.
target_link_libraries(wraithputt-inspect PRIVATE
  wraithputt_core wp_message_box_record wp_platform_headless)
