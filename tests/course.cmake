# The scenery's arithmetic and the shipped course.
wp_unit_test(test_scenery scenery_test.cpp)
