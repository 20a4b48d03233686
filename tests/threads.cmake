# The threads the game starts to be quicker (the writer's, the course
# reader's, the round's): their order and results, and the same work done
# without them at a thread limit.
wp_unit_test(test_threads threads_test.cpp)
# The triangle worker's failures; this program replaces the allocator to
# make them.
wp_unit_test(test_triangle_maker triangle_maker_test.cpp)
