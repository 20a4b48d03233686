# Text from outside (options, file names, replays' paths) escaped on its way
# to the terminal.
wp_unit_test(test_printable_text printable_text_test.cpp)
add_dependencies(test_printable_text wraithputt-sim)
