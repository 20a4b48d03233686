# The asset readers (BMP, MS3D, TGA) on fixtures built in the tests, on the
# third-party files in shared/testdata when they are there, and the inspector.
set(WP_THIRD_PARTY_DIR "${PROJECT_SOURCE_DIR}/../shared/testdata/third_party")

foreach(t bitmap ms3d tga inspect asset_file)
  wp_unit_test(test_${t} ${t}_test.cpp)
  target_compile_definitions(test_${t} PRIVATE WP_THIRD_PARTY="${WP_THIRD_PARTY_DIR}")
endforeach()
target_compile_definitions(test_inspect PRIVATE WP_INSPECT="$<TARGET_FILE:wraithputt-inspect>")
add_dependencies(test_inspect wraithputt-inspect)
