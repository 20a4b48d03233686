# The soak's parts as a library, which its tests link too: the random courses
# (shared with the collision-index test and the benchmarks), the railed
# greens, the watch for tunnelling and the play loop. It leaves the platform
# to the program that links it.
add_library(wp_soak STATIC
  ${CMAKE_CURRENT_LIST_DIR}/random_course.cpp
  ${CMAKE_CURRENT_LIST_DIR}/railed_green.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tunnel_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soak_play.cpp)
target_link_libraries(wp_soak PUBLIC wraithputt_input wraithputt_core)

# wraithputt-soak: many random shots on the shipped course and on random
# courses, every step checked (see tools/soak.cpp).
find_package(Threads REQUIRED)
add_executable(wraithputt-soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(wraithputt-soak PRIVATE wp_soak wp_platform_headless Threads::Threads)
