# The tools' output lost to a full disk or a closed standard output: each
# ends with status 1 and the reason.
wp_unit_test(test_tool_output tool_output_test.cpp)
target_compile_definitions(test_tool_output PRIVATE
  WP_INSPECT="$<TARGET_FILE:wraithputt-inspect>" WP_SOAK="$<TARGET_FILE:wraithputt-soak>")
add_dependencies(test_tool_output wraithputt-sim wraithputt-inspect wraithputt-soak)
