# wraithputt-soak: many random shots on the shipped course and on random
# courses, every step checked (see tools/soak.cpp).
find_package(Threads REQUIRED)
add_executable(wraithputt-soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(wraithputt-soak PRIVATE wraithputt_core wp_platform_headless Threads::Threads)
