# The window's -geometry, read and checked before GLUT gets it.
wp_unit_test(test_window_geometry window_geometry_test.cpp)
