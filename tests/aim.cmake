# The round's aim: where each stroke starts aimed, and how the keys turn it.
find_package(Threads REQUIRED)
wp_unit_test(test_clear_aim clear_aim_test.cpp)
target_link_libraries(test_clear_aim PRIVATE Threads::Threads)
wp_unit_test(test_aim_keys aim_keys_test.cpp)
add_dependencies(test_clear_aim wraithputt-sim)
